#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "simulator/plan_objects.h"

namespace zenod {
namespace {

DirectionKinds kindsOf(std::initializer_list<std::uint8_t> kinds)
{
    DirectionKinds table{};
    std::copy(kinds.begin(), kinds.end(), table.begin());
    return table;
}

// Directions 1..9: transport, pedestrian, the three sections, a TramGroup,
// a call panel.
const DirectionKinds Kinds = kindsOf({KindTransport, KindPedestrian, KindSectionRed, KindSectionYellow,
                                      KindSectionGreen, KindTramLeft, KindTramStraight, KindTramRight,
                                      KindTvp1});

std::vector<std::int32_t> ids(const PlanObjects& plan)
{
    std::vector<std::int32_t> out;
    for (const PlanObject& o : plan.objects())
        out.push_back(o.id);
    return out;
}

TEST(PlanObjects, StartWithThePlanAndTheInvisibleCursor)
{
    const PlanObjects plan;
    EXPECT_EQ(ids(plan), (std::vector<std::int32_t>{PlanObjectId, CursorObjectId}));
    EXPECT_EQ(plan.find(PlanObjectId)->shownWidth(), 500);
    EXPECT_EQ(plan.find(CursorObjectId)->intensity, 0);
    EXPECT_EQ(plan.nextFreeId(), 1);
}

TEST(PlanObjects, MountingPutsTheHeadDarkAndItsLabelBesideIt)
{
    DirectionKinds kinds{};
    kinds[4] = KindTransport;  // direction 5
    PlanObjects plan;
    ASSERT_EQ(plan.mountHead(kinds, 4, 200, 100), 1);
    const PlanObject& head = *plan.find(1);
    EXPECT_EQ(head.direction, 5);
    EXPECT_EQ(head.picture, ObjectPicture::ofHead(HeadVehicleDark));
    EXPECT_EQ(std::pair(head.x, head.y), std::pair(200, 100));
    EXPECT_EQ(head.shownWidth(), HeadSide);
    const PlanObject& label = *plan.find(2);
    EXPECT_EQ(label.parent, 1);
    EXPECT_EQ(label.text, "5Т");
    EXPECT_EQ(std::pair(label.x, label.y), std::pair(255, 100));
    EXPECT_EQ(std::pair(label.shownWidth(), label.shownHeight()), std::pair(LabelWidth, LabelHeight));
    EXPECT_EQ(plan.objectRole(1), 1);
    EXPECT_EQ(plan.objectRole(2), 2);
    EXPECT_EQ(plan.objectRole(7), -1);
}

TEST(PlanObjects, EveryMountableKindHasItsFirstPictureAndLabel)
{
    struct Case {
        int index;
        int picture;
        const char* label;
    };
    const Case cases[] = {
        {0, HeadVehicleDark, "1Т"},   {1, HeadPedestrianDark, "2П"}, {2, HeadSectionDark, "3СК"},
        {3, HeadSectionDark, "4СЖ"}, {4, HeadSectionDark, "5СЗ"},   {5, HeadTramAspect0, "6.1-8.1Р"},
    };
    for (const Case& c : cases) {
        PlanObjects plan;
        const std::optional<std::int32_t> head = plan.mountHead(Kinds, c.index, 0, 0);
        ASSERT_TRUE(head) << c.label;
        EXPECT_EQ(plan.find(*head)->picture, ObjectPicture::ofHead(c.picture)) << c.label;
        EXPECT_EQ(plan.objects().back().text, c.label);
    }
}

TEST(PlanObjects, KindsWithoutAHeadAndIndexesOutsideTheTableMountNothing)
{
    for (const int index : {6, 7, 8, 9, -1, DirectionCount}) {
        PlanObjects plan;
        EXPECT_FALSE(plan.mountHead(Kinds, index, 0, 0)) << index;
        EXPECT_EQ(plan.objects().size(), 2u) << index;
    }
}

TEST(PlanObjects, AFullPlanRefusesAMountInsteadOfGivingIdZero)
{
    PlanObjects plan;
    int mounted = 0;
    while (plan.mountHead(Kinds, 0, 0, 0))
        ++mounted;
    EXPECT_EQ(mounted, 499);  // ids 1..998, two a head
    EXPECT_EQ(plan.nextFreeId(), 0);
    EXPECT_EQ(plan.objects().size(), 2u + 998u);
}

TEST(PlanObjects, UnmountingRemovesTheHeadWithItsLabelsOnly)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 0, 0);  // 1, label 2
    plan.mountHead(Kinds, 1, 0, 0);  // 3, label 4
    plan.createLabel(5, 1, LabelWidth, LabelHeight, "extra");
    plan.unmountHead(1);
    EXPECT_EQ(ids(plan), (std::vector<std::int32_t>{PlanObjectId, CursorObjectId, 3, 4}));
    EXPECT_EQ(plan.nextFreeId(), 1);
    // Id 0 would name every object of parent 0: the plan, the cursor, the heads.
    plan.unmountHead(0);
    plan.unmountHead(PlanObjectId);
    EXPECT_EQ(plan.objects().size(), 4u);
}

TEST(PlanObjects, RotationAccumulatesWithinMinus359To359)
{
    struct Case {
        std::vector<int> deltas;
        int angle;
    };
    const Case cases[] = {
        {{90, 90, 90, 90}, 0}, {{45, 315}, 0},    {{270, 135}, 45},     {{-90}, -90},
        {{-180, -270}, -90},   {{359}, 359},      {{-45, 90}, 45},      {{2147483647}, 2147483647 % 360},
    };
    for (const Case& c : cases) {
        PlanObjects plan;
        plan.mountHead(Kinds, 0, 0, 0);
        for (const int delta : c.deltas)
            plan.rotateObject(1, delta);
        EXPECT_EQ(plan.find(1)->angle, c.angle);
    }
}

TEST(PlanObjects, ScalingKeepsFloatSizesAndShowsThemRoundedTiesToEven)
{
    struct Case {
        int percent;
        float side;
        int shown;
    };
    const Case cases[] = {{25, 12.5f, 12}, {50, 25.0f, 25}, {400, 200.0f, 200}, {100, 50.0f, 50}, {3, 1.5f, 2}};
    for (const Case& c : cases) {
        PlanObjects plan;
        plan.mountHead(Kinds, 0, 0, 0);
        plan.scaleObject(1, c.percent);
        EXPECT_FLOAT_EQ(plan.find(1)->width, c.side) << c.percent;
        EXPECT_EQ(plan.find(1)->shownWidth(), c.shown) << c.percent;
        EXPECT_EQ(plan.find(1)->shownHeight(), c.shown) << c.percent;
    }
}

TEST(PlanObjects, ShownSidesRoundTiesToEvenAndStayWithinBounds)
{
    const std::pair<float, int> cases[] = {
        {0.5f, 0},  {1.5f, 2},    {2.5f, 2},   {2.5001f, 3},        {12.4999f, 12},
        {-3.0f, 0}, {NAN, 0},     {INFINITY, MaxShownSide},         {1e30f, MaxShownSide},
    };
    for (const auto& [side, shown] : cases)
        EXPECT_EQ(roundShownSide(side), shown) << side;
}

TEST(PlanObjects, GrowingAndShrinkingGoBySteps)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 0, 0);
    plan.growObject(1);
    EXPECT_NEAR(plan.find(1)->width, 55.0f, 1e-4f);
    EXPECT_EQ(plan.find(1)->shownWidth(), 55);
    plan.shrinkObject(1);
    plan.shrinkObject(1);
    EXPECT_EQ(plan.find(1)->shownHeight(), 45);  // 45.45...
    for (int k = 0; k < 2000; ++k)
        plan.growObject(1);
    EXPECT_EQ(plan.find(1)->shownWidth(), MaxShownSide);
}

TEST(PlanObjects, TheLastObjectHitWinsAndRaisingChangesIt)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 100, 100);  // head 1 at 100..149, label 2 at 155..194
    plan.mountHead(Kinds, 1, 120, 100);  // head 3 over head 1's right part
    struct Case {
        int x, y;
        std::int32_t hit;
    };
    const Case cases[] = {
        {100, 100, 1}, {149, 149, 3}, {119, 120, 1}, {120, 120, 3}, {99, 120, NoObject},
        {100, 150, NoObject}, {160, 110, 3}, {180, 110, 4}, {10, 10, NoObject},
    };
    for (const Case& c : cases) {
        plan.setObjectPosition(CursorObjectId, c.x, c.y);
        EXPECT_EQ(plan.hitTest(), c.hit) << c.x << "," << c.y;
    }
    plan.raiseObject(1);
    plan.setObjectPosition(CursorObjectId, 130, 120);
    EXPECT_EQ(plan.hitTest(), 1);
    EXPECT_EQ(plan.objects().back().id, 1);
}

TEST(PlanObjects, HoverHighlightsTheHeadWithItsLabelAndALabelAlone)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 100, 100);  // head 1, label 2 at 155
    const auto lit = [&] {
        std::vector<std::int32_t> out;
        for (const PlanObject& o : plan.objects())
            if (o.highlighted) {
                EXPECT_TRUE(o.surface.tinted);
                out.push_back(o.id);
            }
        return out;
    };
    plan.setObjectPosition(CursorObjectId, 110, 110);
    plan.hoverUpdate();
    EXPECT_EQ(lit(), (std::vector<std::int32_t>{1, 2}));
    plan.setObjectPosition(CursorObjectId, 160, 110);
    plan.hoverUpdate();
    EXPECT_EQ(lit(), (std::vector<std::int32_t>{2}));
    plan.setObjectPosition(CursorObjectId, 10, 10);
    plan.hoverUpdate();
    EXPECT_TRUE(lit().empty());
    EXPECT_FALSE(plan.find(1)->surface.tinted);
    EXPECT_EQ(plan.find(1)->surface.content, ObjectPicture::ofHead(HeadVehicleDark));
}

TEST(PlanObjects, AnEndedHoverLeavesNoTintAndTheNextHoverLightsTheSameHeadAgain)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 100, 100);  // head 1, label 2
    plan.setObjectPosition(CursorObjectId, 110, 110);
    plan.hoverUpdate();
    plan.endHover();
    for (const PlanObject& o : plan.objects()) {
        EXPECT_FALSE(o.highlighted) << o.id;
        EXPECT_FALSE(o.surface.tinted) << o.id;
    }
    // The mouse has not moved off the head, yet it is lit again.
    plan.hoverUpdate();
    EXPECT_TRUE(plan.find(1)->highlighted);
    EXPECT_TRUE(plan.find(2)->highlighted);
}

TEST(PlanObjects, DraggingMovesTheHighlightedObjectsWithTheMouse)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 100, 100);
    plan.mountHead(Kinds, 1, 300, 300);
    plan.setObjectPosition(CursorObjectId, 110, 110);
    plan.hoverUpdate();
    plan.trackMouse(110, 110);
    plan.dragHighlighted(130, 90);
    plan.dragHighlighted(140, 95);
    EXPECT_EQ(std::pair(plan.find(1)->x, plan.find(1)->y), std::pair(130, 85));
    EXPECT_EQ(std::pair(plan.find(2)->x, plan.find(2)->y), std::pair(185, 85));
    EXPECT_EQ(std::pair(plan.find(3)->x, plan.find(3)->y), std::pair(300, 300));
}

TEST(PlanObjects, HeadPicturesFollowKindStateAndFlashPhase)
{
    struct Case {
        int kind, state;
        std::optional<int> phase0, phase1;
    };
    const std::optional<int> keep;
    const Case cases[] = {
        {KindTransport, SignalRed, HeadVehicleRed, HeadVehicleRed},
        {KindTransport, SignalYellow, HeadVehicleYellow, HeadVehicleYellow},
        {KindTransport, SignalGreen, HeadVehicleGreen, HeadVehicleGreen},
        {KindTransport, SignalYellowFlashing, HeadVehicleDark, HeadVehicleYellow},
        {KindTransport, SignalGreenFlashing, HeadVehicleDark, HeadVehicleGreen},
        {KindTransport, SignalRedYellow, HeadVehicleRedYellow, HeadVehicleRedYellow},
        {KindTransport, SignalDark, HeadVehicleDark, HeadVehicleDark},
        {KindTransport, SignalUnset, keep, keep},
        {KindTransport, SignalLocked, keep, keep},
        {KindPedestrian, SignalRed, HeadPedestrianRed, HeadPedestrianRed},
        {KindPedestrian, SignalGreen, HeadPedestrianGreen, HeadPedestrianGreen},
        {KindPedestrian, SignalGreenFlashing, HeadPedestrianDark, HeadPedestrianGreen},
        {KindPedestrian, SignalDark, HeadPedestrianDark, HeadPedestrianDark},
        {KindPedestrian, SignalYellow, keep, keep},
        {KindSectionRed, SignalRed, HeadSectionRed, HeadSectionRed},
        {KindSectionRed, SignalGreen, keep, keep},
        {KindSectionYellow, SignalYellow, HeadSectionYellow, HeadSectionYellow},
        {KindSectionYellow, SignalYellowFlashing, HeadSectionDark, HeadSectionYellow},
        {KindSectionGreen, SignalGreen, HeadSectionGreen, HeadSectionGreen},
        {KindSectionGreen, SignalGreenFlashing, HeadSectionDark, HeadSectionGreen},
        {KindSectionGreen, SignalDark, HeadSectionDark, HeadSectionDark},
        {KindTramLeft, 0, HeadTramAspect0, HeadTramAspect0},
        {KindTramLeft, 8, HeadTramAspect0 + 8, HeadTramAspect0 + 8},
        {KindTramLeft, 9, keep, keep},
        {KindTramSignal, SignalRed, keep, keep},
        {KindTvp1, SignalRed, keep, keep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headPictureFor(c.kind, c.state, 0), c.phase0) << c.kind << "/" << c.state;
        EXPECT_EQ(headPictureFor(c.kind, c.state, 1), c.phase1) << c.kind << "/" << c.state;
    }
}

TEST(PlanObjects, RefreshingAlternatesFlashingHeadsAndStopShowsThemDark)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 1, 0, 0);  // pedestrian, direction 2, id 1
    plan.mountHead(Kinds, 5, 0, 0);  // TramGroup 6-8, id 3
    plan.setDirectionState(2, KindPedestrian, SignalGreenFlashing);
    plan.setDirectionState(6, KindTramLeft, 5);
    std::vector<int> pedestrian;
    for (int k = 0; k < 3; ++k) {
        plan.refreshHeadPictures(false);
        pedestrian.push_back(plan.find(1)->picture.head);
    }
    EXPECT_EQ(pedestrian, (std::vector<int>{HeadPedestrianGreen, HeadPedestrianDark, HeadPedestrianGreen}));
    EXPECT_EQ(plan.find(3)->picture, ObjectPicture::ofHead(HeadTramAspect0 + 5));
    EXPECT_EQ(plan.find(4)->picture.source, PictureSource::Label);  // labels have no kind
    plan.refreshHeadPictures(true);
    EXPECT_EQ(plan.find(1)->picture, ObjectPicture::ofHead(HeadPedestrianDark));
    EXPECT_EQ(plan.find(3)->picture, ObjectPicture::ofHead(HeadTramAspect0));
}

TEST(PlanObjects, AHeadReportedWithStateZeroKeepsItsPicture)
{
    PlanObjects plan;
    plan.mountHead(Kinds, 0, 0, 0);
    plan.setDirectionState(1, KindTransport, SignalGreen);
    plan.refreshHeadPictures(false);
    plan.setDirectionState(1, KindTransport, SignalUnset);
    plan.refreshHeadPictures(false);
    EXPECT_EQ(plan.find(1)->picture, ObjectPicture::ofHead(HeadVehicleGreen));
}

TEST(PlanObjects, AFailedPlanPictureKeepsTheOldContentButNamesTheNewFile)
{
    PlanObjects plan;
    plan.setPlanPicture("shem/a.png", true);
    plan.setPlanPicture("shem/b.png", false);
    const PlanObject& object = *plan.find(PlanObjectId);
    EXPECT_EQ(plan.planPicturePath(), std::filesystem::path("shem/b.png"));
    EXPECT_EQ(object.picture.source, PictureSource::None);
    EXPECT_EQ(object.surface.content.source, PictureSource::PlanPicture);
}

TEST(PlanObjects, MountableDirectionsStopAtTheFirstEmptyRow)
{
    EXPECT_EQ(mountableDirections(Kinds), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mountableDirections(kindsOf({KindTvp1, KindTransport, KindNone, KindPedestrian})),
              (std::vector<int>{1}));
    EXPECT_TRUE(mountableDirections(DirectionKinds{}).empty());
}

TEST(PlanObjects, ATramGroupsRowsAreShownByTheHeadOfItsFirstRow)
{
    // Kinds: direction index -> the index whose head shows it.
    for (int d = 0; d < 9; ++d)
        EXPECT_EQ(headDirectionFor(Kinds, d), d == 6 || d == 7 ? 5 : d) << d;
    // Rows of a group whose first row is missing show on no other head.
    const DirectionKinds broken = kindsOf({KindTramStraight, KindTramRight, KindTransport, KindTramRight});
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(headDirectionFor(broken, d), d) << d;
    EXPECT_EQ(headDirectionFor(Kinds, DirectionCount - 1), DirectionCount - 1);
}

// The places of "Расставить светофоры": (x, y) of the heads placed, in order.
std::vector<std::pair<int, int>> placesOf(const PlanObjects& plan, const std::vector<std::int32_t>& heads)
{
    std::vector<std::pair<int, int>> places;
    for (const std::int32_t id : heads)
        places.emplace_back(plan.find(id)->x, plan.find(id)->y);
    return places;
}

TEST(PlanObjects, PlacingHeadsPutsOneForEachDirectionInRowsAlongTheTop)
{
    PlanObjects plan;
    const std::vector<std::int32_t> heads = plan.placeMissingHeads(Kinds);
    ASSERT_EQ(heads.size(), 6u);
    std::vector<int> directions;
    for (const std::int32_t id : heads)
        directions.push_back(plan.find(id)->direction);
    EXPECT_EQ(directions, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "the TramGroup by its first direction only";
    EXPECT_EQ(placesOf(plan, heads),
              (std::vector<std::pair<int, int>>{{10, 10}, {106, 10}, {202, 10}, {298, 10}, {394, 10}, {10, 65}}));
    // Every head has its label beside it, and the last label still lies
    // inside the frame where the mouse takes hold.
    for (const std::int32_t id : heads) {
        const auto label = std::find_if(plan.objects().begin(), plan.objects().end(),
                                        [id](const PlanObject& o) { return o.parent == id; });
        ASSERT_NE(label, plan.objects().end());
        EXPECT_EQ(label->x, plan.find(id)->x + LabelOffsetX);
        EXPECT_LT(label->x + label->shownWidth(), PlanAreaSize - 5);
    }
    EXPECT_EQ(plan.find(heads[5] + 1)->text, "6.1-8.1Р");
    // Once every direction has its head, nothing more.
    EXPECT_TRUE(plan.directionsWithoutHead(Kinds).empty());
    EXPECT_TRUE(plan.placeMissingHeads(Kinds).empty());
    EXPECT_EQ(plan.objects().size(), 2u + 12u);
}

TEST(PlanObjects, PlacingHeadsSkipsMountedDirectionsAndCoveredPlaces)
{
    PlanObjects plan;
    // Direction 2 stands across the first two places (its label in the second).
    const std::int32_t mounted = *plan.mountHead(Kinds, 1, 100, 10);
    EXPECT_EQ(plan.directionsWithoutHead(Kinds), (std::vector<int>{0, 2, 3, 4, 5}));
    const std::vector<std::int32_t> heads = plan.placeMissingHeads(Kinds);
    EXPECT_EQ(placesOf(plan, heads),
              (std::vector<std::pair<int, int>>{{202, 10}, {298, 10}, {394, 10}, {10, 65}, {106, 65}}));
    EXPECT_EQ(plan.find(heads[0])->direction, 1);
    EXPECT_EQ(std::pair(plan.find(mounted)->x, plan.find(mounted)->y), std::pair(100, 10)) << "left where it stood";

    // A head taken down is placed again on a free place.
    plan.unmountHead(heads[0]);
    EXPECT_EQ(plan.directionsWithoutHead(Kinds), (std::vector<int>{0}));
    const std::vector<std::int32_t> again = plan.placeMissingHeads(Kinds);
    EXPECT_EQ(placesOf(plan, again), (std::vector<std::pair<int, int>>{{202, 10}}));
}

TEST(PlanObjects, PlacingMoreHeadsThanPlacesStartsOverAtTheFirstPlace)
{
    DirectionKinds kinds{};
    kinds.fill(KindTransport);
    PlanObjects plan;
    const std::vector<std::int32_t> heads = plan.placeMissingHeads(kinds);
    ASSERT_EQ(heads.size(), std::size_t(DirectionCount));
    const auto places = placesOf(plan, heads);
    const std::size_t placeCount = PlacedHeadsPerRow * PlacedHeadsRows;
    EXPECT_EQ(places[placeCount - 1], std::pair(394, 395));
    EXPECT_EQ(places[placeCount], places[0]);
    EXPECT_EQ(places[DirectionCount - 1], places[DirectionCount - 1 - placeCount]);
    for (const auto& [x, y] : places)
        EXPECT_LT(y + HeadSide, PlanAreaSize - 5);
}

TEST(PlanObjects, ThePlanIsBlankWithoutAPictureShownAndWithoutHeads)
{
    PlanObjects plan;
    EXPECT_TRUE(plan.isBlank());
    const std::int32_t head = *plan.mountHead(Kinds, 0, 50, 50);
    EXPECT_FALSE(plan.isBlank());
    plan.unmountHead(head);
    EXPECT_TRUE(plan.isBlank());
    plan.setPlanPicture("shem/missing.png", false);
    EXPECT_TRUE(plan.isBlank()) << "a picture that could not be read shows nothing";
    plan.setPlanPicture("shem/a.png", true);
    EXPECT_FALSE(plan.isBlank());
    plan.setPlanPicture("shem/b.png", false);
    EXPECT_FALSE(plan.isBlank()) << "the last picture is still shown";
}

}  // namespace
}  // namespace zenod
