/*
 * Checks the program's pictures by sampling pixels, comparing sizes and comparing image identity.
 * Most tests share one Pictures object that the fixture loads once per suite and hands out as
 * const, so they can run in any order. Colour checks go through at(), which drops transparency,
 * and countPixels(), which counts matches in a rectangle; exact colours are used for flat areas
 * and loose ranges for drawn art. The later tests cover codes without a picture, then build their
 * own Pictures objects and feed load() a source function that returns missing or damaged bytes.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QColor>
#include <QImage>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/embedded.h"
#include "views/pictures/pictures.h"

using namespace zenod;

namespace {

// These colours are compared exactly, channel for channel. A frame pixel of (32, 178, 171) would
// already fail against TileFrame.
const QRgb TileFrame = qRgb(32, 178, 170);
const QRgb Turquoise = qRgb(63, 236, 205);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Yellow = qRgb(255, 242, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Grey = qRgb(153, 153, 153);
const QRgb Pink = qRgb(255, 198, 197);
const QRgb TramBlue = qRgb(0, 162, 232);
const QRgb Black = qRgb(0, 0, 0);

class PicturesTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the pictures are decoded once and not for
    // each test. load() reports failure through its returned text, where an empty string means
    // success.
    static void SetUpTestSuite()
    {
        pictures_ = new Pictures;
        const std::string error = pictures_->load();
        ASSERT_EQ(error, "");
        ASSERT_TRUE(pictures_->loaded());
    }
    static void TearDownTestSuite()
    {
        delete pictures_;
        // Clearing the pointer keeps a stale address from being left behind, and lets a repeated
        // run of the suite start from the same state as the first.
        pictures_ = nullptr;
    }
    // Tests get a const reference, so none of them can reload or change the set the others depend
    // on.
    const Pictures& pics() const { return *pictures_; }

    static Pictures* pictures_;
};
Pictures* PicturesTest::pictures_ = nullptr;

QRgb at(const QImage& image, int x, int y)
{
    // Forces the alpha byte to 255. The qRgb constants are opaque, so without this a pixel with
    // other alpha would compare unequal even with the same red, green and blue. Tests of
    // transparency must therefore call pixel() directly.
    return image.pixel(x, y) | 0xFF000000u;
}

std::string rgb(QRgb c)
{
    // Comparing text makes a failed check print channels such as "255,242,0" instead of one large
    // integer.
    return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c));
}

// Every pixel of the one-pixel border has the given colour.
void expectFrame(const QImage& image, QRgb colour, const std::string& what)
{
    const int w = image.width(), h = image.height();
    // The assertions stop at the first wrong pixel, so a wrong frame gives one message and not one
    // for each pixel. They return only from this helper; the calling test goes on with its next
    // picture.
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(rgb(at(image, x, 0)), rgb(colour)) << what << " top x=" << x;
        ASSERT_EQ(rgb(at(image, x, h - 1)), rgb(colour)) << what << " bottom x=" << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(rgb(at(image, 0, y)), rgb(colour)) << what << " left y=" << y;
        ASSERT_EQ(rgb(at(image, w - 1, y)), rgb(colour)) << what << " right y=" << y;
    }
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    // QRect(1, 1, 61, 31) covers x 1..61 and y 1..31, which is a 63x33 tile without its one-pixel
    // frame.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(at(image, x, y)) ? 1 : 0;
    return n;
}

bool bright(QRgb c)
{
    // All three channels must exceed 220, so near-white edge pixels count as lit while the
    // turquoise ground, with red at 63, does not.
    return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220;
}

}  // namespace

// --- Sizes ----------------------------------------------------------------

TEST_F(PicturesTest, EveryCataloguePictureIsLoadedAtItsListedSize)
{
    for (const assets::PictureEntry& entry : assets::Catalogue) {
        const QImage& image = pics().picture(entry.id);
        EXPECT_FALSE(image.isNull()) << entry.file;
        EXPECT_EQ(image.size(), QSize(entry.width, entry.height)) << entry.file;
        // Both accepted formats hold 32 bits per pixel. An image kept in an indexed or greyscale
        // format would fail here even if its colours were right.
        EXPECT_TRUE(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) << entry.file;
    }
}

TEST_F(PicturesTest, GroupsHaveTheSizesTheViewsDrawWith)
{
    struct Group {
        const char* name;
        // The lambdas below spell out their reference return type. Without it they would return a
        // copy, and this function type would then hand back a reference to a temporary that is
        // already gone.
        std::function<const QImage&(int)> get;
        int count;
        QSize size;
    };
    const Pictures& p = pics();
    const std::vector<Group> groups = {
        {"signal tiles", [&](int i) -> const QImage& { return p.signalTile(i); }, 10, {63, 33}},
        {"direction labels", [&](int i) -> const QImage& { return p.directionLabel(i); }, 14, {63, 33}},
        {"header", [&](int) -> const QImage& { return p.headerTile(); }, 1, {63, 33}},
        {"header label", [&](int) -> const QImage& { return p.headerLabel(); }, 1, {63, 33}},
        {"kind buttons", [&](int i) -> const QImage& { return p.kindButton(i); }, 8, {63, 33}},
        {"lamps", [&](int i) -> const QImage& { return p.lampPicture(i); }, 7, {33, 33}},
        {"monitor cells", [&](int i) -> const QImage& { return p.monitorCell(i); }, 4, {33, 33}},
        {"outside cell", [&](int) -> const QImage& { return p.outsideCell(); }, 1, {33, 33}},
        {"simulator objects", [&](int i) -> const QImage& { return p.simulatorObject(i); }, 21, {100, 100}},
        {"exchange frames", [&](int i) -> const QImage& { return p.exchangeFrames().at(i); }, 12, {100, 100}},
        {"tool icons", [&](int i) -> const QImage& { return p.toolIcon(static_cast<ToolIcon>(i)); }, 3, {25, 25}},
        {"round buttons", [&](int i) -> const QImage& { return p.simulatorButton(static_cast<SimulatorButton>(i)); }, 9, {20, 20}},
        {"logo", [&](int) -> const QImage& { return p.logo(); }, 1, {370, 70}},
    };
    // Groups of a single picture ignore the index and have a count of 1. The round buttons cover
    // values 0..8 only, because Forward and Back are wider and are checked after the loop.
    for (const Group& g : groups)
        for (int i = 0; i < g.count; ++i)
            EXPECT_EQ(g.get(i).size(), g.size) << g.name << " " << i;
    EXPECT_EQ(p.simulatorButton(SimulatorButton::Forward).size(), QSize(32, 20));
    EXPECT_EQ(p.simulatorButton(SimulatorButton::Back).size(), QSize(32, 20));
    EXPECT_EQ(p.cellSize(), QSize(63, 33));
}

TEST(EmbeddedFiles, HoldExactlyTheCataloguePictures)
{
    std::vector<std::string_view> names;
    for (const auto& file : assets::embeddedFiles())
        names.push_back(file.name);
    // Equal counts, together with finding each catalogue name below, leave no room for an extra
    // embedded file as long as the catalogue repeats no name. The assertion stops the test early
    // when the counts differ.
    ASSERT_EQ(names.size(), assets::PictureCount);
    for (const assets::PictureEntry& entry : assets::Catalogue)
        EXPECT_FALSE(assets::embeddedPicture(entry.file).empty()) << entry.file;
    EXPECT_TRUE(assets::embeddedPicture("no_such_picture.png").empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(ProgramIcon, HoldsEverySizeTheDesktopAsksFor)
{
    int argc = 1;
    // QGuiApplication keeps references to argc and argv, so these variables must outlive it. Being
    // declared first, they are destroyed after it. The null pointer ends the argument list as in
    // main().
    char name[] = "pictures_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);  // pixmaps need one
    const QList<QSize> sizes = programIcon().availableSizes();
    for (int side : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

// --- Step-grid tiles --------------------------------------------------------

TEST_F(PicturesTest, TilesHaveTheFrameColourAllRound)
{
    for (int value = 0; value <= 9; ++value)
        expectFrame(pics().signalTile(value), TileFrame, "tile " + std::to_string(value));
    expectFrame(pics().headerTile(), TileFrame, "header tile");
}

TEST_F(PicturesTest, TileCentresHaveTheExactFillOfTheirCode)
{
    // Codes 6 and 7 are absent because their art is not one flat colour at the centre; they have
    // tests of their own. In a 63x33 picture the middle pixel is (31, 16), with 31 columns and 16
    // rows on either side.
    const std::map<int, QRgb> centre = {
        {0, White}, {1, Red}, {2, Yellow}, {3, Green}, {4, Yellow}, {5, Green}, {8, Grey}, {9, Pink},
    };
    for (const auto& [value, colour] : centre)
        EXPECT_EQ(rgb(at(pics().signalTile(value), 31, 16)), rgb(colour)) << "code " << value;
    EXPECT_EQ(rgb(at(pics().headerTile(), 31, 16)), rgb(Turquoise));
}

TEST_F(PicturesTest, SolidTilesAreFilledEvenly)
{
    // Codes 4 to 7 are left out here since they carry bars, a split or a sign. One stray pixel
    // inside the frame is enough to fail.
    for (const auto& [value, colour] : std::map<int, QRgb>{{0, White}, {1, Red}, {2, Yellow}, {3, Green}, {8, Grey}, {9, Pink}}) {
        const QImage& tile = pics().signalTile(value);
        EXPECT_EQ(countPixels(tile, QRect(1, 1, 61, 31), [&](QRgb c) { return c != colour; }), 0) << value;
    }
}

TEST_F(PicturesTest, FlashingTilesAreBarsOnWhite)
{
    for (const auto& [value, bar] : std::map<int, QRgb>{{4, Yellow}, {5, Green}}) {
        const QImage& tile = pics().signalTile(value);
        // Along the middle row: only bar colour and white, several bars.
        int bars = 0;
        // Starting from white lets a bar that begins in the first inner column be counted as well.
        QRgb previous = White;
        for (int x = 1; x < 62; ++x) {
            const QRgb c = at(tile, x, 16);
            ASSERT_TRUE(c == bar || c == White) << value << " x=" << x << " " << rgb(c);
            // Counts only the step from white to bar colour, so a bar counts once whatever its
            // width. The row white, bar, bar, white, bar gives 2.
            bars += (c == bar && previous == White) ? 1 : 0;
            previous = c;
        }
        EXPECT_GE(bars, 4) << value;
        // The bars are vertical: each column is the same over the bar's height.
        for (int x = 1; x < 62; ++x)
            EXPECT_EQ(at(tile, x, 8), at(tile, x, 24)) << value << " x=" << x;
    }
}

TEST_F(PicturesTest, RedYellowTileIsSplitDiagonally)
{
    const QImage& tile = pics().signalTile(6);
    // The samples put red at the upper left and yellow at the lower right: at x=3 row 20 is still
    // red, while at x=59 row 12 is already yellow.
    for (const QPoint p : {QPoint(3, 3), QPoint(30, 3), QPoint(3, 20), QPoint(20, 8)})
        EXPECT_EQ(rgb(at(tile, p.x(), p.y())), rgb(Red)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(59, 29), QPoint(59, 12), QPoint(35, 29), QPoint(45, 24)})
        EXPECT_EQ(rgb(at(tile, p.x(), p.y())), rgb(Yellow)) << p.x() << "," << p.y();
}

TEST_F(PicturesTest, DarkTileIsAGreySignOnWhite)
{
    const QImage& tile = pics().signalTile(7);
    for (const QPoint p : {QPoint(3, 3), QPoint(59, 3), QPoint(3, 29), QPoint(59, 29), QPoint(10, 16)})
        EXPECT_EQ(rgb(at(tile, p.x(), p.y())), rgb(White));
    const QRgb centre = at(tile, 31, 16);  // on the slash
    // Equal channels mean a neutral grey of any shade. The limit of 200 then tells it from white,
    // which has equal channels too.
    EXPECT_EQ(qRed(centre), qGreen(centre));
    EXPECT_EQ(qGreen(centre), qBlue(centre));
    EXPECT_LT(qRed(centre), 200);
    // The ring: grey on the circle left and right of the centre, white inside
    // it away from the slash.
    EXPECT_LT(qRed(at(tile, 20, 16)), 200);
    EXPECT_LT(qRed(at(tile, 43, 16)), 200);
    EXPECT_EQ(rgb(at(tile, 37, 10)), rgb(White));
}

// --- Direction labels ---------------------------------------------------------

TEST_F(PicturesTest, LabelsKeepTheNumberZoneOnTurquoise)
{
    // Kind 10 is missing because its label is grey all over, and kind 11 because it has no picture
    // and falls back to kind 0.
    for (const int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}) {
        const QImage& label = pics().directionLabel(kind);
        // Where the direction number is written (x 0..19).
        EXPECT_EQ(countPixels(label, QRect(0, 0, 20, 33), [](QRgb c) { return c != Turquoise; }), 0) << kind;
        EXPECT_EQ(rgb(at(label, 62, 0)), rgb(Turquoise)) << kind;
    }
}

TEST_F(PicturesTest, LabelsShowTheirKindAndBlankShowsNothing)
{
    EXPECT_EQ(countPixels(pics().directionLabel(0), QRect(0, 0, 63, 33), [](QRgb c) { return c != Turquoise; }), 0);
    // Looks only at columns 20..62, to the right of the number zone. The threshold of 80 pixels
    // asks for a real drawing there, not a few stray dots.
    for (const int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13})
        EXPECT_GT(countPixels(pics().directionLabel(kind), QRect(20, 0, 43, 33), [](QRgb c) { return c != Turquoise; }), 80)
            << kind;
}

TEST_F(PicturesTest, SectionLabelsShowTheirColour)
{
    const auto reddish = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; };
    const auto yellowish = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 170 && qBlue(c) < 90; };
    // The turquoise ground (63, 236, 205) meets the green and red limits here, so the blue limit
    // of 130 is what keeps it out of the count. Raising that limit above 205 would count the whole
    // background as green.
    const auto greenish = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 90 && qBlue(c) < 130; };
    const QRect art(25, 0, 38, 33);
    EXPECT_GT(countPixels(pics().directionLabel(4), art, reddish), 100);
    // The zero counts catch a red and a green label that were swapped or drawn with both colours.
    EXPECT_EQ(countPixels(pics().directionLabel(4), art, greenish), 0);
    EXPECT_GT(countPixels(pics().directionLabel(5), art, yellowish), 100);
    EXPECT_GT(countPixels(pics().directionLabel(6), art, greenish), 100);
    EXPECT_EQ(countPixels(pics().directionLabel(6), art, reddish), 0);
}

TEST_F(PicturesTest, TramLabelsLightTheirUpperLampAndTheLowerOne)
{
    // The three upper lamps lie side by side in the upper half of the art.
    const QRect upper[] = {QRect(31, 3, 10, 13), QRect(40, 3, 10, 13), QRect(50, 3, 10, 13)};
    const QRect lower(40, 17, 10, 13);
    // Pairs each label kind with the index of its lit upper lamp: kind 8 expects upper[1] to be
    // bright and upper[0] and upper[2] to have no bright pixel.
    const struct {
        int kind;
        int litUpper;
    } cases[] = {{7, 0}, {8, 1}, {9, 2}};
    for (const auto& c : cases) {
        const QImage& label = pics().directionLabel(c.kind);
        // Both sides of the comparison are booleans, so one line checks that the expected lamp is
        // lit and that the other two are dark.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(countPixels(label, upper[i], bright) > 0, i == c.litUpper) << c.kind << " lamp " << i;
        EXPECT_GT(countPixels(label, lower, bright), 0) << c.kind;
    }
    // The tram signal shows all four lamps white.
    for (const QRect& r : upper)
        EXPECT_GT(countPixels(pics().directionLabel(3), r, bright), 0);
    EXPECT_GT(countPixels(pics().directionLabel(3), lower, bright), 0);
}

TEST_F(PicturesTest, OutsideLabelIsGrey)
{
    const QImage& label = pics().directionLabel(10);
    EXPECT_EQ(rgb(at(label, 31, 16)), rgb(Grey));
    // The rectangle leaves out the outermost pixels, so this says nothing about the label's
    // border.
    EXPECT_EQ(countPixels(label, QRect(1, 1, 61, 31), [](QRgb c) { return c != Grey; }), 0);
}

// --- Direction table ----------------------------------------------------------

TEST_F(PicturesTest, MonitorCellsByMode)
{
    const Pictures& p = pics();
    for (int mode = 0; mode <= 3; ++mode)
        expectFrame(p.monitorCell(mode), TileFrame, "monitor " + std::to_string(mode));
    expectFrame(p.outsideCell(), TileFrame, "outside cell");
    // Off, Voltage and Current are white where the channel number goes.
    for (int mode = 0; mode <= 2; ++mode)
        EXPECT_EQ(countPixels(p.monitorCell(mode), QRect(4, 4, 25, 25), [](QRgb c) { return c != White; }), 0) << mode;
    EXPECT_EQ(rgb(at(p.monitorCell(0), 1, 16)), rgb(White));
    const QRgb voltage = at(p.monitorCell(1), 1, 16);
    EXPECT_TRUE(qGreen(voltage) > 150 && qRed(voltage) < 60 && qBlue(voltage) < 60) << rgb(voltage);
    // Comparing with the pixel sampled above checks that the band has the same green at the corner
    // as on the left side, without fixing the exact shade.
    EXPECT_EQ(rgb(at(p.monitorCell(1), 2, 2)), rgb(voltage));
    EXPECT_EQ(rgb(at(p.monitorCell(2), 1, 16)), rgb(Red));
    EXPECT_EQ(rgb(at(p.monitorCell(2), 30, 30)), rgb(Red));
    const QRgb dark = at(p.monitorCell(3), 16, 16);
    // The limit of 128 also keeps this cell apart from the outside cell, whose grey is 153.
    EXPECT_TRUE(qRed(dark) == qGreen(dark) && qGreen(dark) == qBlue(dark) && qRed(dark) < 128) << rgb(dark);
    EXPECT_EQ(rgb(at(p.outsideCell(), 16, 16)), rgb(Grey));
}

TEST_F(PicturesTest, HeaderLampsShowTheirColourOnTurquoise)
{
    const Pictures& p = pics();
    for (int cell = 0; cell < 7; ++cell) {
        expectFrame(p.lampPicture(cell), TileFrame, "lamp " + std::to_string(cell));
        EXPECT_EQ(rgb(at(p.lampPicture(cell), 2, 2)), rgb(Turquoise)) << cell;
    }
    // The first three cells are the red, yellow and green lamps. Ranges are used since only the
    // hue matters, not the exact shade.
    const QRgb red = at(p.lampPicture(0), 16, 16), yellow = at(p.lampPicture(1), 16, 16),
               green = at(p.lampPicture(2), 16, 16);
    EXPECT_TRUE(qRed(red) > 200 && qGreen(red) < 100 && qBlue(red) < 100) << rgb(red);
    EXPECT_TRUE(qRed(yellow) > 200 && qGreen(yellow) > 170 && qBlue(yellow) < 100) << rgb(yellow);
    EXPECT_TRUE(qGreen(green) > 150 && qRed(green) < 100) << rgb(green);

    // Tram lamps: exactly one of the four lamp places is lit.
    const QRect places[] = {QRect(4, 7, 8, 8), QRect(12, 7, 8, 8), QRect(21, 7, 8, 8), QRect(12, 18, 8, 8)};
    // Cell 3 lights place 0 and cell 6 lights place 3, the lower lamp. The rectangles lie inside
    // the frame, and neither frame colour nor turquoise passes bright().
    for (int cell = 3; cell <= 6; ++cell)
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(countPixels(p.lampPicture(cell), places[place], bright) > 0, place == cell - 3)
                << "cell " << cell << " place " << place;
}

// --- Dialog buttons, simulator, animation, logo -----------------------------------

TEST_F(PicturesTest, KindButtonsAreDrawnOnWhite)
{
    for (int i = 0; i < 8; ++i) {
        const QImage& button = pics().kindButton(i);
        for (const QPoint c : {QPoint(0, 0), QPoint(62, 0), QPoint(0, 32), QPoint(62, 32)})
            EXPECT_EQ(rgb(at(button, c.x(), c.y())), rgb(White)) << i;
        // Rejects a blank button: more than 150 of its 2079 pixels must differ from white.
        EXPECT_GT(countPixels(button, button.rect(), [](QRgb c) { return c != White; }), 150) << i;
    }
    // QImage compares by content here, so two separate images with identical pixels would fail.
    EXPECT_NE(pics().kindButton(6), pics().kindButton(7));  // ТВП1 and ТВП2 differ
}

TEST_F(PicturesTest, SimulatorHeadsUseWhiteAsBackground)
{
    // All four corners must be exactly white, and more than 800 of the 10000 pixels must not be,
    // so a blank picture cannot pass.
    for (int i = 0; i < SimulatorObjectCount; ++i) {
        const QImage& head = pics().simulatorObject(i);
        for (const QPoint c : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99)})
            EXPECT_EQ(rgb(at(head, c.x(), c.y())), rgb(White)) << i;
        EXPECT_GT(countPixels(head, head.rect(), [](QRgb c) { return c != White; }), 800) << i;
    }
}

TEST_F(PicturesTest, VehicleHeadFacesHaveTheirSignalColour)
{
    const auto isRed = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; };
    const auto isYellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 160 && qBlue(c) < 80; };
    const auto isGreen = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 80; };
    // Accepts black and near-black up to 79 per channel. The red, yellow and green tests each need
    // a channel above 150, so no pixel can pass as both dark and coloured.
    const auto isDark = [](QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; };
    const QPoint face(50, 40);
    EXPECT_TRUE(isDark(at(pics().simulatorObject(VehicleDark), face.x(), face.y())));
    EXPECT_TRUE(isRed(at(pics().simulatorObject(VehicleRed), face.x(), face.y())));
    EXPECT_TRUE(isYellow(at(pics().simulatorObject(VehicleYellow), face.x(), face.y())));
    EXPECT_TRUE(isGreen(at(pics().simulatorObject(VehicleGreen), face.x(), face.y())));
    // Red-yellow: yellow in the upper half of the face, red in the lower.
    EXPECT_TRUE(isYellow(at(pics().simulatorObject(VehicleRedYellow), 50, 28)));
    EXPECT_TRUE(isRed(at(pics().simulatorObject(VehicleRedYellow), 50, 48)));
    EXPECT_TRUE(isDark(at(pics().simulatorObject(PedestrianDark), 30, 20)));
    EXPECT_TRUE(isRed(at(pics().simulatorObject(PedestrianRed), 30, 20)));
    EXPECT_TRUE(isGreen(at(pics().simulatorObject(PedestrianGreen), 30, 20)));
    // Pairing each index with its colour test lets one loop cover the section heads and still name
    // the failing index.
    for (const auto& [index, test] : std::vector<std::pair<int, std::function<bool(QRgb)>>>{
             {SectionDark, isDark}, {SectionRed, isRed}, {SectionYellow, isYellow}, {SectionGreen, isGreen}})
        EXPECT_TRUE(test(at(pics().simulatorObject(index), 50, 28))) << index;
}

TEST_F(PicturesTest, TramAspectsLightTheListedLamps)
{
    // Lamp centres: left, top, middle, bottom.
    const QPoint lamps[] = {{25, 50}, {72, 20}, {72, 50}, {72, 80}};
    const std::array<std::array<bool, 4>, 9> lit = {{
        {false, false, false, false},  // 0 none
        {true, true, true, true},      // 1 all four
        {true, true, false, false},    // 2 left and top
        {true, true, true, false},     // 3 left, top and middle
        {false, true, false, true},    // 4 top and bottom
        {true, false, false, true},    // 5 left and bottom
        {true, false, true, false},    // 6 left and middle
        {true, false, true, true},     // 7 left, middle and bottom
        {false, true, true, true},     // 8 top, middle and bottom
    }};
    // Unlit lamps are checked as strictly as lit ones. Aspect 4, for example, needs blue at (72,
    // 20) and (72, 80) and black at (25, 50) and (72, 50).
    for (int aspect = 0; aspect < 9; ++aspect)
        for (int lamp = 0; lamp < 4; ++lamp)
            EXPECT_EQ(rgb(at(pics().tramAspect(aspect), lamps[lamp].x(), lamps[lamp].y())),
                      rgb(lit[aspect][lamp] ? TramBlue : Black))
                << "aspect " << aspect << " lamp " << lamp;
}

TEST_F(PicturesTest, SimulatorButtonsShowTheirState)
{
    const Pictures& p = pics();
    // The idle button's own ground serves as the reference grey for the other grey buttons, so
    // they must match each other while the shade may lie anywhere from 151 to 229.
    const QRgb buttonGrey = at(p.simulatorButton(SimulatorButton::Tvp1Idle), 1, 1);
    EXPECT_TRUE(qRed(buttonGrey) == qGreen(buttonGrey) && qRed(buttonGrey) > 150 && qRed(buttonGrey) < 230);
    const struct {
        SimulatorButton button;
        QRgb ground;
    } grounds[] = {
        {SimulatorButton::StartUp, White},     {SimulatorButton::StartDown, buttonGrey},
        {SimulatorButton::PauseUp, White},     {SimulatorButton::PauseDown, buttonGrey},
        {SimulatorButton::Stop, White},        {SimulatorButton::Tvp1Active, Red},
        {SimulatorButton::Tvp2Idle, buttonGrey}, {SimulatorButton::Tvp2Active, Red},
        {SimulatorButton::Forward, White},     {SimulatorButton::Back, White},
    };
    // Pixel (1, 1) lies near the corner, clear of the symbol, and so shows the ground. The start
    // symbol is sampled separately at (10, 10), where it is green when down and black when up.
    for (const auto& g : grounds)
        EXPECT_EQ(rgb(at(p.simulatorButton(g.button), 1, 1)), rgb(g.ground)) << static_cast<int>(g.button);
    EXPECT_EQ(rgb(at(p.simulatorButton(SimulatorButton::Stop), 10, 10)), rgb(Black));
    const QRgb play = at(p.simulatorButton(SimulatorButton::StartDown), 10, 10);
    EXPECT_TRUE(qGreen(play) > 120 && qRed(play) < 60) << rgb(play);
    EXPECT_EQ(rgb(at(p.simulatorButton(SimulatorButton::StartUp), 10, 10)), rgb(Black));
    // Forward and back are mirror images.
    EXPECT_EQ(p.simulatorButton(SimulatorButton::Forward).mirrored(true, false),
              p.simulatorButton(SimulatorButton::Back));
    EXPECT_NE(p.simulatorButton(SimulatorButton::Tvp1Idle), p.simulatorButton(SimulatorButton::Tvp2Idle));
}

TEST_F(PicturesTest, ToolIconsHaveTransparentCorners)
{
    for (const ToolIcon icon : {ToolIcon::ZoomIn, ToolIcon::ZoomOut, ToolIcon::Save}) {
        const QImage& image = pics().toolIcon(icon);
        EXPECT_TRUE(image.hasAlphaChannel());
        // Reads pixel() directly because at() would turn each alpha into 255. The sampled corner
        // is the lower left one of the 25x25 icon.
        EXPECT_EQ(qAlpha(image.pixel(0, 24)), 0) << static_cast<int>(icon);
        EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255) << static_cast<int>(icon);
    }
    EXPECT_NE(pics().toolIcon(ToolIcon::ZoomIn), pics().toolIcon(ToolIcon::ZoomOut));
}

TEST_F(PicturesTest, ExchangeFramesAllDiffer)
{
    const QList<QImage>& frames = pics().exchangeFrames();
    ASSERT_EQ(frames.size(), 12);
    // Starting j after i compares each pair once and never a frame with itself: 12 frames give 66
    // comparisons.
    for (qsizetype i = 0; i < frames.size(); ++i)
        for (qsizetype j = i + 1; j < frames.size(); ++j)
            EXPECT_NE(frames[i], frames[j]) << i << " and " << j;
}

TEST_F(PicturesTest, LogoIsNotEmpty)
{
    const QImage& logo = pics().logo();
    const QRgb corner = at(logo, 0, 0);
    // Takes the top left pixel as the background and asks that more than half of the logo, 12950
    // pixels, differ from it.
    EXPECT_GT(countPixels(logo, logo.rect(), [&](QRgb c) { return c != corner; }), 370 * 70 / 2);
}

// --- Fallbacks -------------------------------------------------------------

TEST_F(PicturesTest, CodesWithoutAPictureFallBack)
{
    const Pictures& p = pics();
    // Compares cache keys, not pixels: an equal key shows that the very same image was returned,
    // while a lookalike from another file would fail. Null images share a key too, so these checks
    // rely on the fixture having loaded the set.
    const auto same = [](const QImage& a, const QImage& b) { return a.cacheKey() == b.cacheKey(); };
    for (const int value : {-1, 10, 11, 100, 255, 1000})
        EXPECT_TRUE(same(p.signalTile(value), p.signalTile(8))) << value;
    for (const int kind : {-1, 11, 14, 200})
        EXPECT_TRUE(same(p.directionLabel(kind), p.directionLabel(0))) << kind;
    EXPECT_FALSE(same(p.directionLabel(10), p.directionLabel(0)));
    EXPECT_TRUE(same(p.headerLabel(), p.directionLabel(0)));
    // Mode 3 is the greyed cell itself; the other values only fall back to it.
    for (const int mode : {3, 4, -1, 255})
        EXPECT_TRUE(same(p.monitorCell(mode), p.picture(assets::PictureId::MonitorGreyed))) << mode;
    for (const int cell : {-1, 7, 100})
        EXPECT_TRUE(same(p.lampPicture(cell), p.outsideCell())) << cell;
    for (const int index : {-1, 8, 50})
        EXPECT_TRUE(same(p.kindButton(index), p.blankTile())) << index;
    // Unlike the tiles, labels and cells above, simulator objects, tram aspects, tool icons and
    // simulator buttons have no substitute picture, so a caller gets a null image for a bad index.
    for (const int index : {-1, static_cast<int>(SimulatorObjectCount), 1000})
        EXPECT_TRUE(p.simulatorObject(index).isNull()) << index;
    EXPECT_TRUE(p.tramAspect(9).isNull());
    EXPECT_TRUE(p.tramAspect(-1).isNull());
    EXPECT_FALSE(p.tramAspect(8).isNull());
    EXPECT_TRUE(p.toolIcon(static_cast<ToolIcon>(3)).isNull());
    EXPECT_TRUE(p.simulatorButton(static_cast<SimulatorButton>(11)).isNull());
}

TEST_F(PicturesTest, EveryCodeHasItsOwnPicture)
{
    // Codes with pictures of their own map to distinct pictures.
    const Pictures& p = pics();
    std::vector<qint64> keys;
    for (int v = 0; v <= 9; ++v)
        keys.push_back(p.signalTile(v).cacheKey());
    // Kind 0, the blank label, is not in the list, nor is kind 11, which would return that same
    // blank label.
    for (const int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13})
        keys.push_back(p.directionLabel(k).cacheKey());
    for (int c = 0; c < 7; ++c)
        keys.push_back(p.lampPicture(c).cacheKey());
    for (int m = 0; m <= 3; ++m)
        keys.push_back(p.monitorCell(m).cacheKey());
    // Sorting brings equal keys next to each other, so adjacent_find reaches the end only when all
    // 33 keys differ. Distinct keys do not prove that the pixels differ.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

// --- Loading failures ------------------------------------------------------

struct BrokenSource {
    // Becomes the suffix of the test name, so GoogleTest requires it to be unique and to hold only
    // letters, digits and underscores.
    const char* name;
    std::string file;  // the picture that is broken
    // Receives the intact bytes of the picture and returns what load() is given in their place.
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)> damage;
    const char* expected;  // part of the error text
};

// Runs the test below once for each BrokenSource, with a single picture damaged and the others
// passed through intact.
class LoadFails : public testing::TestWithParam<BrokenSource> {};

TEST_P(LoadFails, NamesThePictureAndKeepsThePreviousSet)
{
    const BrokenSource& c = GetParam();
    // Holds the damaged bytes outside the lambda because the returned span only points at them. A
    // vector local to the lambda would be destroyed before load() could read it.
    std::vector<std::uint8_t> damaged;
    Pictures pictures;
    const std::string error = pictures.load([&](std::string_view file) -> std::span<const std::uint8_t> {
        const auto bytes = assets::embeddedPicture(file);
        if (file != c.file)
            return bytes;
        damaged = c.damage(bytes);
        return damaged;
    });
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // One bad file is enough to leave the whole set unloaded: signalTile(1) is null even in the
    // cases where tile_red.png itself is intact.
    EXPECT_FALSE(pictures.loaded());
    EXPECT_TRUE(pictures.signalTile(1).isNull());
    EXPECT_TRUE(pictures.exchangeFrames().isEmpty());
}

// The cases fail at different stages: no bytes at all, bytes that are not a PNG, a PNG cut short,
// and a valid PNG of the wrong size. For the cut file only the file name is expected, which leaves
// the wording of the error open.
INSTANTIATE_TEST_SUITE_P(
    Sources, LoadFails,
    testing::Values(
        BrokenSource{"missing", "tile_red.png", [](auto) { return std::vector<std::uint8_t>{}; }, "missing"},
        BrokenSource{"lastMissing", "logo.png", [](auto) { return std::vector<std::uint8_t>{}; }, "missing"},
        BrokenSource{"garbage", "label_tvp1.png",
                     [](auto) { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, "PNG"},
        BrokenSource{"truncated", "exchange05.png",
                     [](std::span<const std::uint8_t> b) {
                         // Half of the file keeps the PNG signature at its start, so a check of
                         // the first bytes alone would not catch it.
                         return std::vector<std::uint8_t>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2));
                     },
                     "exchange05.png"},
        BrokenSource{"wrongSize", "tile_red.png",
                     [](auto) {
                         // A real 33x33 picture stands in for a 63x33 one. It decodes without
                         // error, so only the comparison with the listed size can reject it.
                         const auto lamp = assets::embeddedPicture("lamp_red.png");
                         return std::vector<std::uint8_t>(lamp.begin(), lamp.end());
                     },
                     "size 33x33, expected 63x33"}),
    [](const testing::TestParamInfo<BrokenSource>& info) { return std::string(info.param.name); });

TEST(LoadPictures, UnloadedSetHasOnlyNullPictures)
{
    const Pictures pictures;
    EXPECT_FALSE(pictures.loaded());
    EXPECT_TRUE(pictures.signalTile(0).isNull());
    // Kind 99 takes the fallback path, which must also give a null image and not fail when there
    // is nothing loaded to fall back to.
    EXPECT_TRUE(pictures.directionLabel(99).isNull());
    EXPECT_TRUE(pictures.exchangeFrames().isEmpty());
}

TEST(LoadPictures, FailedReloadKeepsTheLoadedSet)
{
    Pictures pictures;
    ASSERT_EQ(pictures.load(), "");
    // The key identifies the image data, so finding it unchanged after the failed load shows that
    // the old logo was kept and not replaced by an equal copy decoded again.
    const qint64 before = pictures.logo().cacheKey();
    // This source returns an empty span for each file, so the second load cannot succeed.
    const std::string error = pictures.load([](std::string_view) { return std::span<const std::uint8_t>{}; });
    EXPECT_NE(error, "");
    EXPECT_EQ(pictures.logo().cacheKey(), before);
    // The frames live in a list, so their count is checked as well: a failed load must neither
    // empty the list nor append to it.
    EXPECT_EQ(pictures.exchangeFrames().size(), 12);
}
