#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>

#include "crossroads_plan.h"
#include "simulator/plan_view.h"
#include "support/image_probe.h"
#include "views/pictures/pictures.h"

namespace zenod {
namespace {

namespace fs = std::filesystem;
using testing::rgbAt;

const QColor Clear(0, 0, 125);

class PlanViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pictures = new Pictures;
        ASSERT_EQ(pictures->load(), "");
    }
    static void TearDownTestSuite() { delete pictures; }

    QImage frame(const PlanObjects& plan) const
    {
        QImage image(PlanAreaSize, PlanAreaSize, QImage::Format_RGB32);
        image.fill(Clear);
        QPainter painter(&image);
        view.drawPlan(painter, plan);
        return image;
    }

    static DirectionKinds transportFirst()
    {
        DirectionKinds kinds{};
        kinds[0] = KindTransport;
        kinds[1] = KindPedestrian;
        return kinds;
    }

    static Pictures* pictures;
    PlanView view{*pictures};
    PlanObjects plan;
};
Pictures* PlanViewTest::pictures = nullptr;

bool reddish(QRgb c) { return qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90; }

TEST_F(PlanViewTest, AHeadShowsItsPictureAtItsPlaceAndItsWhiteIsTransparent)
{
    plan.mountHead(transportFirst(), 0, 100, 200);
    plan.setDirectionState(1, KindTransport, SignalRed);
    plan.refreshHeadPictures(false);
    const QImage image = frame(plan);
    // The face is the upper half disc of the picture; its corners are white.
    EXPECT_TRUE(reddish(rgbAt(image, 125, 213)));
    EXPECT_EQ(rgbAt(image, 101, 201), Clear.rgb());
    EXPECT_EQ(rgbAt(image, 125, 190), Clear.rgb());
    // The label "1Т" at (155, 200): black text on a transparent ground.
    int dark = 0;
    for (int y = 200; y < 220; ++y)
        for (int x = 155; x < 195; ++x)
            dark += qGray(rgbAt(image, x, y)) < 40;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(rgbAt(image, 190, 218), Clear.rgb());
}

TEST_F(PlanViewTest, AHighlightedHeadShowsItsWholeBoxTintedBlue)
{
    plan.mountHead(transportFirst(), 0, 100, 200);
    plan.setObjectPosition(CursorObjectId, 110, 210);
    plan.hoverUpdate();
    const QImage image = frame(plan);
    // White under 100 / 255 of blue.
    const QColor corner = QColor::fromRgb(rgbAt(image, 101, 201));
    EXPECT_NEAR(corner.red(), 155, 2);
    EXPECT_NEAR(corner.green(), 155, 2);
    EXPECT_EQ(corner.blue(), 255);
    plan.clearHighlights();
    EXPECT_EQ(rgbAt(frame(plan), 101, 201), Clear.rgb());
}

TEST_F(PlanViewTest, ARotatedHeadTurnsAboutItsCentre)
{
    plan.mountHead(transportFirst(), 0, 100, 200);
    plan.setDirectionState(1, KindTransport, SignalRed);
    plan.refreshHeadPictures(false);
    // A point of the face that a quarter turn clockwise about (125, 225)
    // leaves empty, and one it brings the face to.
    const QPoint faceUp(115, 215);
    const QPoint faceRight(135, 235);
    const QImage upright = frame(plan);
    EXPECT_TRUE(reddish(rgbAt(upright, faceUp.x(), faceUp.y())));
    EXPECT_FALSE(reddish(rgbAt(upright, faceRight.x(), faceRight.y())));
    plan.rotateObject(1, 90);
    const QImage turned = frame(plan);
    EXPECT_TRUE(reddish(rgbAt(turned, faceRight.x(), faceRight.y())));
    EXPECT_FALSE(reddish(rgbAt(turned, faceUp.x(), faceUp.y())));
}

TEST_F(PlanViewTest, TheCursorIsNeverSeenAndAScaledHeadKeepsItsTopLeft)
{
    plan.mountHead(transportFirst(), 0, 100, 200);
    plan.setDirectionState(1, KindTransport, SignalRed);
    plan.refreshHeadPictures(false);
    plan.scaleObject(1, 200);  // 100 x 100 from (100, 200)
    plan.setObjectPosition(CursorObjectId, 400, 400);
    const QImage image = frame(plan);
    EXPECT_TRUE(reddish(rgbAt(image, 150, 226)));
    EXPECT_EQ(rgbAt(image, 400, 400), Clear.rgb());
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(PlanViewTest, PlanPicturesLoadAsPngOrBmpAndAreStretchedOverTheArea)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    picture.setPixelColor(99, 49, QColor(200, 0, 0));
    const fs::path dir = fs::temp_directory_path() / "zenod_plan_view_pictures";
    fs::create_directories(dir);
    for (const char* format : {"PNG", "BMP"}) {
        const QByteArray bytes = encoded(picture, format);
        const fs::path file = dir / (std::string("plan.") + format);
        std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
        PlanObjects fresh;
        ASSERT_TRUE(view.loadPlanPicture(fresh, file)) << format;
        EXPECT_EQ(fresh.planPicturePath(), file);
        const QImage image = frame(fresh);
        EXPECT_EQ(rgbAt(image, 10, 10), QColor(0, 200, 0).rgb()) << format;
        EXPECT_TRUE(reddish(rgbAt(image, 498, 498))) << format;
    }
    fs::remove_all(dir);
}

TEST_F(PlanViewTest, APictureThatCannotBeLoadedLeavesThePreviousOneShown)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    const QByteArray png = encoded(picture, "PNG");
    ASSERT_TRUE(view.loadPlanPicture(plan, "a.png", ByteView(reinterpret_cast<const std::uint8_t*>(png.data()),
                                                              static_cast<std::size_t>(png.size()))));
    const Bytes garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(view.loadPlanPicture(plan, "b.png", garbage));
    EXPECT_FALSE(view.loadPlanPicture(plan, fs::path("/nonexistent/c.png")));
    EXPECT_EQ(plan.planPicturePath(), fs::path("/nonexistent/c.png"));
    EXPECT_EQ(rgbAt(frame(plan), 250, 250), QColor(0, 200, 0).rgb());
}

TEST_F(PlanViewTest, ABlankPlanShowsTheClearedArea)
{
    EXPECT_EQ(rgbAt(frame(plan), 250, 250), Clear.rgb());
}

}  // namespace
}  // namespace zenod

namespace zenod {
namespace {

DirectionKinds exampleKinds()
{
    DirectionKinds kinds{};
    const std::uint8_t first[] = {KindTransport, KindTransport, KindPedestrian, KindPedestrian, KindTramLeft,
                                  KindTramStraight, KindTramRight, KindSectionGreen, KindTvp1};
    std::copy(std::begin(first), std::end(first), kinds.begin());
    return kinds;
}

TEST_F(PlanViewTest, TheExamplePlanOpensOnTheBundledPicture)
{
    const fs::path programDir = fs::temp_directory_path() / "zenod_plan_view_example";
    fs::remove_all(programDir);
    fs::create_directories(programDir);
    const PlanRestore restored =
        view.openPlan(plan, examples::crossroadsPlanFileBytes(exampleKinds()), exampleKinds(), programDir);
    EXPECT_EQ(restored.headsRestored, 12);
    EXPECT_EQ(restored.labelsRestored, 12);
    EXPECT_EQ(restored.picturePath, programDir / "shem" / std::string(examples::CrossroadsPlanPicture));
    EXPECT_GT(fs::file_size(restored.picturePath), 0u);
    ASSERT_FALSE(view.planPicture().isNull());
    EXPECT_EQ(view.planPicture().size(), QSize(PlanAreaSize, PlanAreaSize));
    const QImage image = frame(plan);
    // The junction's middle is the picture's, no head stands on it.
    EXPECT_EQ(rgbAt(image, 250, 250), view.planPicture().pixel(250, 250));
    fs::remove_all(programDir);
}

}  // namespace
}  // namespace zenod
