/*
 * Checks the time diagram pixel by pixel. A test writes step, signal and direction tables into the
 * shared configuration, may set the scroll bars, and then shows the programs tab. After that it
 * reads colours and tile pictures back from the window's image, or the fields that showing the tab
 * computed in the tables. A test that scrolls once the tab is up calls redrawPass before it looks
 * at the image again. Columns stand for steps and rows for directions, both counted from the
 * scroll position.
 */
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>

#include "support/image_probe.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;
using namespace zenod::diagram;

namespace {

class TimeDiagramTest : public MainWindowTest {
protected:
    const Pictures& pictures() { return loadedPictures(); }
    const QImage& canvas() { return window->diagramImage(); }

    // The step value becomes the step in column 0 and the direction value the direction in row 0,
    // so column c shows step + c. The other helpers take these screen positions, not table
    // indices.
    void setScroll(int step, int direction)
    {
        ui().stepScrollBar->setValue(step);
        ui().directionScrollBar->setValue(direction);
    }
    // The tile apart from its first pixel column and its last two, where the
    // bars between steps are painted over it.
    bool tileShown(int c, int r, int value)
    {
        return showsPicture(canvas(), {columnX(c), rowY(r)}, pictures().signalTile(value), {1, 0, 60, 33});
    }
    // Samples the bar on the right of column c: the offsets add up to columnX(c) + CellWidth - 1.
    // Height 10 lies above the first band line at 19, so the black of that line is never read.
    QRgb barColour(int c) { return rgbAt(canvas(), columnX(c) + 5 + CellWidth - 7 + 1, 10); }
    bool headerRowHasColour(int c, int y, int height, auto predicate)
    {
        // Starts one pixel in, because columnX(c) itself holds the black column line, which would
        // count as a match in a blank cell.
        for (int yy = y; yy < y + height; ++yy)
            for (int x = columnX(c) + 1; x < columnX(c) + 60; ++x)
                if (predicate(canvas().pixelColor(x, yy)))
                    return true;
        return false;
    }
    bool headerTextRowBlank(int c, int y)
    {
        // Thirteen rows from 2, 21, 41, 61 or 81 stay clear of the band lines at 19, 38, 57 and
        // 76; from 21, for example, rows 21 to 33 are scanned. A start too close to a line would
        // make a blank band look written on.
        return !headerRowHasColour(c, y, 13, [](QColor colour) { return colour != Background; });
    }
};

const QRgb Blue = qRgb(0, 0, 255);
const QRgb FrameColour = qRgb(32, 178, 170);

}  // namespace

TEST_F(TimeDiagramTest, FrameCaptionsAndLines)
{
    const QImage& image = canvas();
    for (int y : {19, 38, 57, 76})
        EXPECT_EQ(rgbAt(image, 40, y), qRgb(0, 0, 0)) << y;
    for (int c = 0; c <= 13; ++c)
        EXPECT_EQ(rgbAt(image, columnX(c), 50), qRgb(0, 0, 0)) << c;
    EXPECT_EQ(rgbAt(image, 30, 200), Background.rgb());
}

TEST_F(TimeDiagramTest, TilesShowSignalCodesInTheirCells)
{
    config().directionKind[0] = KindTransport;
    const std::uint8_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
    for (int s = 0; s < 9; ++s) {
        // Index 3 is used for the program throughout. No test selects it first, so the fixture has
        // to leave that program showing.
        config().stepTable[3][s] = {StepIntermediate, 1, 1, 0, 0};
        config().stepSignals[3][s][0] = codes[s];
    }
    showTab(MainTab::Programs);
    for (int s = 0; s < 9; ++s)
        EXPECT_TRUE(tileShown(s, 0, codes[s])) << int(codes[s]);
    const QPoint centre(CellWidth / 2, CellHeight / 2);
    // tileShown compares the canvas with the loaded pictures only, so it would still pass if a
    // picture itself had the wrong colours. These fixed colours for codes 2, 3 and 0 pin the
    // pictures down.
    EXPECT_EQ(rgbAt(canvas(), columnX(2) + centre.x(), rowY(0) + centre.y()), qRgb(255, 242, 0));
    EXPECT_EQ(rgbAt(canvas(), columnX(3) + centre.x(), rowY(0) + centre.y()), qRgb(0, 255, 0));
    EXPECT_EQ(rgbAt(canvas(), columnX(0) + centre.x(), rowY(0) + centre.y()), qRgb(255, 255, 255));
    EXPECT_EQ(rgbAt(canvas(), columnX(0), rowY(0) + 5), FrameColour);  // tile frame
}

TEST_F(TimeDiagramTest, StepsBeyondTheLastAreGrey)
{
    // Steps 315 to 320 land in columns 0 to 5. Column 6 would be step 321, which is past the end
    // of the table, so the grey begins there.
    for (int s = 315; s < 321; ++s)
        config().stepTable[3][s] = {StepPhase, 1, 2, 0, 0};
    setScroll(315, 0);
    showTab(MainTab::Programs);
    for (int c = 0; c <= 5; ++c)
        EXPECT_FALSE(headerTextRowBlank(c, 2)) << "step number in column " << c;
    for (int c = 6; c <= 11; ++c) {
        EXPECT_TRUE(tileShown(c, 0, SignalOutside)) << c;
        for (int y : {2, 21, 41, 61, 81})
            EXPECT_TRUE(headerTextRowBlank(c, y)) << c << " " << y;
        EXPECT_EQ(barColour(c), Background.rgb()) << "no bar after column " << c;
    }
    EXPECT_EQ(rgbAt(canvas(), columnX(6) + 31, rowY(0) + 16), qRgb(153, 153, 153));
}

TEST_F(TimeDiagramTest, DirectionsBeyondTheLastAreGrey)
{
    // With direction 60 in row 0, the last direction, 62, is in row 2, and row 3 is the first one
    // outside.
    config().directionKind[60] = KindTransport;
    config().directionKind[61] = KindPedestrian;
    config().directionKind[62] = KindSectionRed;
    config().stepTable[3][0] = {StepPhase, 1, 2, 0, 0};
    setScroll(0, 60);
    showTab(MainTab::Programs);
    for (int r = 3; r <= 7; ++r) {
        EXPECT_TRUE(tileShown(0, r, SignalOutside)) << r;
        EXPECT_TRUE(showsPicture(canvas(), {0, rowY(r)}, pictures().directionLabel(KindOutside))) << "grey label " << r;
    }
    // Rows 0..2 carry their labels with a number written on them.
    EXPECT_FALSE(showsPicture(canvas(), {0, rowY(0)}, pictures().directionLabel(KindTransport)));
    // The number is written on the left part of the label, so the whole picture no longer matches,
    // while the part from x = 30 still does.
    EXPECT_TRUE(showsPicture(canvas(), {0, rowY(0)}, pictures().directionLabel(KindTransport), {30, 0, 33, 33}));
}

TEST_F(TimeDiagramTest, HeaderFieldsAndBars)
{
    auto& steps = config().stepTable[3];
    steps[0] = {StepPhase, 5, 20, 0, 0};
    steps[1] = {StepIntermediate, 0, 3, 0, 0};
    steps[2] = {StepPhase, 7, 25, 0, 0};
    showTab(MainTab::Programs);
    // Showing the tab fills these fields in the configuration itself. Elapsed time is a running
    // sum: 20, then 20 + 3 = 23, then 23 + 25 = 48. Phase numbers count phase steps only, and the
    // intermediate step gets 0.
    EXPECT_EQ(steps[0][FieldElapsed], 20);
    EXPECT_EQ(steps[1][FieldElapsed], 23);
    EXPECT_EQ(steps[2][FieldElapsed], 48);
    EXPECT_EQ(steps[0][FieldPhaseNumber], 1);
    EXPECT_EQ(steps[1][FieldPhaseNumber], 0);
    EXPECT_EQ(steps[2][FieldPhaseNumber], 2);
    EXPECT_EQ(barColour(0), FrameColour);
    EXPECT_EQ(barColour(1), Blue);
    EXPECT_EQ(barColour(2), FrameColour);
    EXPECT_EQ(barColour(3), FrameColour);

    // Limits rather than one exact red, since the smoothed edges of letters blend with the
    // background.
    auto reddish = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    EXPECT_TRUE(headerRowHasColour(0, 21, 13, reddish)) << "phase label in red";
    EXPECT_FALSE(headerRowHasColour(1, 21, 13, reddish));
    EXPECT_TRUE(headerTextRowBlank(1, 41)) << "no Tmin for an intermediate step";
    EXPECT_FALSE(headerTextRowBlank(1, 61));
    EXPECT_TRUE(headerTextRowBlank(3, 2)) << "no number for an empty step";
}

// Only the background and the frame's lines remain of the header band of a
// column where the text of the step shown before was longer.
TEST_F(TimeDiagramTest, AHeaderCellKeepsNothingOfTheTextShownBefore)
{
    auto& steps = config().stepTable[3];
    steps[0] = {StepPhase, 5, 20, 0, 0};
    for (int s = 1; s <= 3; ++s)
        steps[s] = {StepTvp1, 0, 1234567, 0, 0};
    steps[4] = {StepIntermediate, 0, 7, 0, 0};
    setScroll(1, 0);
    showTab(MainTab::Programs);  // columns 0..2 show "ТВП1" with a seven-digit time
    // Without the longer text on the canvas first, the checks for leftovers below would pass
    // without proving anything.
    ASSERT_FALSE(headerTextRowBlank(0, 21));

    setScroll(4, 0);  // column 0 now shows the short "ПРОМ" and "7"; columns 1.. are empty steps
    window->redrawPass();
    const auto onlyBackground = [&](int c, int y0, int y1, int fromX) {
        for (int y = y0; y < y1; ++y)
            for (int x = columnX(c) + fromX; x < columnX(c) + 60; ++x)
                if (canvas().pixelColor(x, y) != Background)
                    return false;
        return true;
    };
    // The kind text starts 15 pixels into the cell and the time 5 pixels in. Everything to the
    // right of the measured new text must be background, so the limits follow the font instead of
    // being fixed numbers.
    const int kindWidth = QFontMetrics(gridFont()).horizontalAdvance(QStringLiteral("ПРОМ "));
    EXPECT_TRUE(onlyBackground(0, 20, 38, 15 + kindWidth + 1)) << "nothing of \"ТВП1\" beyond \"ПРОМ\"";
    EXPECT_TRUE(onlyBackground(0, 58, 76, 5 + QFontMetrics(gridFont()).horizontalAdvance(QStringLiteral("7")) + 1))
        << "nothing of \"1234567\" beyond \"7\"";
    // Eighteen rows from each start fill the space between two band lines exactly: 20 to 37, for
    // instance, lies between the lines at 19 and 38.
    for (int y0 : {1, 20, 39, 58, 77})
        EXPECT_TRUE(onlyBackground(1, y0, y0 + 18, 1)) << "empty step's band at " << y0;
    // Clearing a cell must not take the band lines with it.
    for (int y : {19, 38, 57, 76})
        EXPECT_EQ(rgbAt(canvas(), columnX(1) + 30, y), qRgb(0, 0, 0)) << "band line " << y;
}

TEST_F(TimeDiagramTest, BarsPastTheLastStepDoNotOutliveAScroll)
{
    for (int s = 300; s < StepCount; ++s)
        config().stepTable[3][s] = {StepPhase, 1, 2, 0, 0};
    setScroll(310, 0);
    showTab(MainTab::Programs);
    ASSERT_EQ(barColour(10), Blue);  // between steps 320 and 321
    setScroll(StepCount - 1, 0);  // step 321 in column 0, nothing after it
    window->redrawPass();
    for (int c = 1; columnX(c) + CellWidth <= Width; ++c) {
        // Walks down the whole strip where a bar would stand, not just one sample, so a partly
        // erased bar is found too. Only the four band lines may cross it.
        for (int y = 1; y < 99; ++y) {
            const QRgb pixel = rgbAt(canvas(), columnX(c) + 5 + CellWidth - 7 + 1, y);
            const bool bandLine = y == 19 || y == 38 || y == 57 || y == 76;
            ASSERT_EQ(pixel, bandLine ? qRgb(0, 0, 0) : Background.rgb()) << "column " << c << " y " << y;
        }
        EXPECT_EQ(rgbAt(canvas(), columnX(c + 1), 50), qRgb(0, 0, 0)) << "the next column's line is back";
    }
}

TEST_F(TimeDiagramTest, CallStepBetweenPhases)
{
    auto& steps = config().stepTable[3];
    steps[0] = {StepPhase, 5, 10, 0, 0};
    steps[1] = {StepTvp1, 0, 5, 0, 0};
    steps[2] = {StepPhase, 5, 10, 0, 0};
    showTab(MainTab::Programs);
    EXPECT_EQ(barColour(0), Blue) << "bar on the left of the ТВП1 step";
    // The call step has no elapsed time and its 5 is left out of the sum, so the next phase ends
    // at 10 + 10 = 20. Its own time still appears in the band at 61.
    EXPECT_EQ(steps[1][FieldElapsed], 0);
    EXPECT_EQ(steps[2][FieldElapsed], 20);
    auto greenish = [](QColor c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; };
    EXPECT_TRUE(headerRowHasColour(1, 21, 13, greenish));
    EXPECT_TRUE(headerTextRowBlank(1, 41));
    EXPECT_TRUE(headerTextRowBlank(1, 81));
    EXPECT_FALSE(headerTextRowBlank(1, 61));
}

TEST_F(TimeDiagramTest, CallDirectionIsLockedOutsideItsSteps)
{
    config().directionKind[0] = KindTvp1;
    config().stepTable[3][0] = {StepPhase, 5, 10, 0, 0};
    config().stepSignals[3][0][0] = SignalGreen;
    showTab(MainTab::Programs);
    // The stored signal is replaced, not just its tile: green in a phase step becomes locked when
    // the tab is shown. This correction must not mark the document as modified.
    EXPECT_EQ(config().stepSignals[3][0][0], SignalLocked);
    EXPECT_EQ(rgbAt(canvas(), columnX(0) + 31, rowY(0) + 16), qRgb(255, 198, 197));
    EXPECT_FALSE(document.modified);
}

TEST_F(TimeDiagramTest, ValuesNoEditorMakesAreDrawnGreyOrBlank)
{
    // Code 8 is the gap in the list of codes that have their own tile; the others lie above 9.
    const std::uint8_t badCodes[] = {8, 10, 11, 100, 255};
    const std::uint8_t badKinds[] = {10, 11, 14, 100, 255};
    // The last value is the smallest 32-bit integer, written as a subtraction because 2147483648
    // does not fit an int literal.
    const std::int32_t badStepKinds[] = {-1, 5, 70000, 255, -2147483647 - 1};
    for (int i = 0; i < 5; ++i) {
        config().directionKind[i] = badKinds[i];
        // The time is the largest 32-bit integer, so a 32-bit sum of just two such steps would
        // overflow.
        config().stepTable[3][i] = {badStepKinds[i], -5, 2147483647, 0, 0};
        config().stepSignals[3][i][i] = badCodes[i];
    }
    config().directionChannels[0][0] = 250;
    showTab(MainTab::Programs);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tileShown(i, i, SignalOutside)) << int(badCodes[i]);
        // One of the bad kinds may equal KindOutside, which has a grey label of its own; the rest
        // must fall back to the label of KindNone.
        const int expectedLabel = badKinds[i] == KindOutside ? int(KindOutside) : int(KindNone);
        EXPECT_TRUE(showsPicture(canvas(), {0, rowY(i)}, pictures().directionLabel(expectedLabel))) << int(badKinds[i]);
        for (int y : {21, 41, 61, 81})
            EXPECT_TRUE(headerTextRowBlank(i, y)) << badStepKinds[i];
    }
    // Other programs and a scroll to the very end stay inside the tables.
    ui().programBox->setCurrentIndex(15);
    // Step 320 and direction 62 are the last ones, so column 1 is already outside the table.
    setScroll(320, 62);
    window->redrawPass();
    EXPECT_TRUE(tileShown(1, 0, SignalOutside));
}
