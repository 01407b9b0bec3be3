/*
 * Checks the direction table by its pixels: areas of the drawn image are compared with the loaded
 * pictures they should show. A test writes kinds, channels and monitoring modes straight into the
 * configuration, then calls showTab(), which brings the table up to date, and only then reads the
 * image. Showing the table can also change the configuration, since channels in cells that a kind
 * does not use are zeroed. The last two tests go the other way, from a pixel to a direction and
 * cell, and from a right click to the pop-up menu.
 */
#include <QMenu>
#include <QScrollBar>

#include "support/image_probe.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;
using namespace zenod::directiontable;

namespace {

class DirectionTableTest : public MainWindowTest {
protected:
    const Pictures& pictures() { return loadedPictures(); }
    const QImage& canvas() { return window->directionImage(); }
    // The cell's picture apart from where its channel number is written.
    bool cellShows(int row, int c, const QImage& picture)
    {
        // Compares the top 9 and the bottom 8 pixel rows of the 33 pixel cell. Rows 9 to 24, where
        // the number is written, are left out.
        return showsPicture(canvas(), {cellX(c), rowY(row)}, picture, {0, 0, 33, 9}) &&
               showsPicture(canvas(), {cellX(c), rowY(row)}, picture, {0, 25, 33, 8});
    }
};

}  // namespace

TEST_F(DirectionTableTest, HeaderRowShowsTheLamps)
{
    EXPECT_TRUE(showsPicture(canvas(), {0, 0}, pictures().headerLabel()));
    for (int c = 0; c < CellCount; ++c)
        EXPECT_TRUE(showsPicture(canvas(), {cellX(c), 0}, pictures().lampPicture(c))) << c;
}

TEST_F(DirectionTableTest, NewTransportDirectionAndUnusedCells)
{
    config().directionKind[0] = KindTransport;
    // A transport direction uses the first three cells. The 17 and the 9 lie in unused cells and
    // must be gone once the table has been shown.
    config().directionChannels[0] = {62, 61, 60, 0, 17, 0, 9};
    config().directionControl[0] = {MonitorCurrent, MonitorOff, MonitorVoltage, 0, 0, 0, 0};
    showTab(MainTab::Directions);
    EXPECT_EQ(config().directionChannels[0], (std::array<std::uint8_t, 7>{62, 61, 60, 0, 0, 0, 0}));
    EXPECT_TRUE(cellShows(0, 0, pictures().monitorCell(MonitorCurrent)));
    EXPECT_TRUE(cellShows(0, 1, pictures().monitorCell(MonitorOff)));
    EXPECT_TRUE(cellShows(0, 2, pictures().monitorCell(MonitorVoltage)));
    for (int c = 3; c < CellCount; ++c)
        EXPECT_TRUE(showsPicture(canvas(), {cellX(c), rowY(0)}, pictures().monitorCell(MonitorGreyed))) << c;
    // The channel number is written over the cell.
    EXPECT_FALSE(showsPicture(canvas(), {cellX(0), rowY(0)}, pictures().monitorCell(MonitorCurrent)));
    EXPECT_TRUE(showsPicture(canvas(), {cellX(1), rowY(1)}, pictures().monitorCell(MonitorOff)));
}

TEST_F(DirectionTableTest, KindsWithoutCellsKeepTheirChannels)
{
    // Tram signal heads and unknown kinds come from files and the Controller:
    // nothing is zeroed for them.
    config().directionKind[0] = KindTramSignal;
    config().directionKind[1] = 200;
    config().directionChannels[0] = {1, 2, 3, 4, 5, 6, 7};
    config().directionChannels[1] = {1, 2, 3, 4, 5, 6, 7};
    config().directionControl[1] = {3, 4, 255, 0, 0, 0, 0};
    showTab(MainTab::Directions);
    EXPECT_EQ(config().directionChannels[0], (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(config().directionChannels[1], (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
    // An unknown kind is drawn with the label of an empty row, and its cells are greyed whatever
    // their monitoring value is.
    EXPECT_TRUE(showsPicture(canvas(), {0, rowY(1)}, pictures().directionLabel(KindNone)));
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(cellShows(1, c, pictures().monitorCell(MonitorGreyed))) << c;
}

TEST_F(DirectionTableTest, RowsBeyondTheTableAreGrey)
{
    config().directionKind[62] = KindSectionGreen;
    // Scrolled by 60, row 2 shows direction 62, the last one, so rows 3 to 9 have no direction
    // behind them.
    ui().directionTableScroll->setValue(60);
    showTab(MainTab::Directions);
    EXPECT_FALSE(showsPicture(canvas(), {0, rowY(2)}, pictures().directionLabel(KindSectionGreen)))
        << "numbered";
    for (int row = 3; row <= 9; ++row) {
        EXPECT_TRUE(showsPicture(canvas(), {0, rowY(row)}, pictures().directionLabel(KindOutside))) << row;
        for (int c = 0; c < CellCount; ++c)
            EXPECT_TRUE(showsPicture(canvas(), {cellX(c), rowY(row)}, pictures().outsideCell())) << row << c;
    }
}

TEST_F(DirectionTableTest, HitTest)
{
    struct Case {
        int x, y, scroll;
        bool hit;
        int direction, cell;
    };
    // A row is 33 pixels high under one header row, and the label column, cell -1, is 63 wide.
    // (10, 70) scrolled by 5: 70 / 33 = 2, less the header 1, plus 5 gives direction 6. (280,
    // 360): (280 - 63) / 33 = 6 is the cell and 10 - 1 = 9 the direction. The border lines x = 63
    // and y = 33 hit nothing.
    const Case cases[] = {
        {10, 40, 0, true, 0, -1},   {10, 10, 0, false, 0, 0},  {10, 10, 5, false, 0, 0},
        {10, 70, 5, true, 6, -1},   {70, 40, 0, true, 0, 0},   {280, 360, 0, true, 9, 6},
        {63, 40, 0, false, 0, 0},   {100, 33, 0, false, 0, 0}, {70, 390, 62, false, 0, 0},
        {-1, 40, 0, false, 0, 0},   {10, 395, 0, false, 0, 0},
    };
    for (const auto& tc : cases) {
        DirectionTable::Hit hit;
        const bool result = DirectionTable::hitTest(tc.x, tc.y, tc.scroll, hit);
        EXPECT_EQ(result, tc.hit) << tc.x << "," << tc.y << " scroll " << tc.scroll;
        // After a miss the hit's fields have no meaning and are not compared.
        if (result && tc.hit) {
            EXPECT_EQ(hit.direction, tc.direction);
            EXPECT_EQ(hit.cell, tc.cell);
        }
    }
}

TEST_F(DirectionTableTest, RightClickOnADirectionShowsItsPopup)
{
    config().directionKind[0] = KindTransport;
    window->editing().directionTableClick({10, 70}, 1, {});  // empty row: nothing
    EXPECT_EQ(window->editing().popupContext(), PopupContext::None);
    window->editing().directionTableClick({10, 40}, 1, {});
    EXPECT_EQ(window->editing().popupContext(), PopupContext::Direction);
    EXPECT_EQ(document.context.currentDirection, 0);
    window->editing().directionPopup()->close();
}
