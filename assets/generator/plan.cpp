// The plan picture of the example intersection (500 x 500, seen from
// above, north up): a main street running east-west with a tram line in
// its middle, crossed by a side street, with a zebra crossing over each
// street on both sides of the junction. The example project's plan places
// its heads on it (src/simulator/plan_example.cpp keeps the same numbers).
// No pixel is pure white: white is the plan's transparent colour.

#include <algorithm>
#include <utility>

#include "artwork.h"
#include "paint.h"

namespace zenod::artwork {
namespace {

constexpr int Side = 500;
// The main street: north carriageway (westbound), the tram line, south
// carriageway (eastbound).
constexpr int MainTop = 185, TramTop = 230, TramBottom = 270, MainBottom = 315;
// The side street: southbound lanes west of SideMiddle, northbound east.
constexpr int SideLeft = 210, SideMiddle = 250, SideRight = 290;
constexpr int Walkway = 14;
// The crossings: over the main street west and east of the junction, over
// the side street north and south of it.
constexpr int WestCrossing = 165, EastCrossing = 305, NorthCrossing = 140, SouthCrossing = 330;
constexpr int CrossingWidth = 30;
constexpr int StopLineGap = 7;
constexpr int TrackCentres[] = {240, 260};
constexpr int Gauge = 8;

const QColor Lawn{158, 190, 132};
const QColor Building{196, 180, 160};
const QColor Roof{176, 158, 140};
const QColor Pavement{214, 211, 204};
const QColor Asphalt{88, 90, 96};
const QColor TramBed{112, 108, 100};
const QColor Sleeper{120, 96, 72};
const QColor Rail{186, 186, 190};
const QColor Marking{244, 244, 238};

void fill(QPainter& p, const QRect& box, const QColor& colour) { p.fillRect(box, colour); }

// A building in each corner block, set back from the walkway.
void drawBlocks(QPainter& p)
{
    const QRect blocks[] = {
        QRect(QPoint(0, 0), QPoint(SideLeft - Walkway - 1, MainTop - Walkway - 1)),
        QRect(QPoint(SideRight + Walkway, 0), QPoint(Side - 1, MainTop - Walkway - 1)),
        QRect(QPoint(0, MainBottom + Walkway), QPoint(SideLeft - Walkway - 1, Side - 1)),
        QRect(QPoint(SideRight + Walkway, MainBottom + Walkway), QPoint(Side - 1, Side - 1)),
    };
    for (const QRect& block : blocks) {
        const QRect house = block.adjusted(24, 24, -24, -24);
        fill(p, house, Building);
        fill(p, house.adjusted(6, 6, -6, -6), Roof);
    }
}

void drawRoads(QPainter& p)
{
    // Walkways first, the carriageways over them.
    fill(p, QRect(0, MainTop - Walkway, Side, MainBottom - MainTop + 2 * Walkway), Pavement);
    fill(p, QRect(SideLeft - Walkway, 0, SideRight - SideLeft + 2 * Walkway, Side), Pavement);
    fill(p, QRect(0, MainTop, Side, MainBottom - MainTop), Asphalt);
    fill(p, QRect(SideLeft, 0, SideRight - SideLeft, Side), Asphalt);
    fill(p, QRect(0, TramTop, SideLeft, TramBottom - TramTop), TramBed);
    fill(p, QRect(SideRight, TramTop, Side - SideRight, TramBottom - TramTop), TramBed);
}

void drawTracks(QPainter& p)
{
    for (const int centre : TrackCentres) {
        for (int x = 2; x < Side; x += 9) {
            const bool inJunction = x + 4 >= SideLeft && x < SideRight;
            if (!inJunction)
                fill(p, QRect(x, centre - Gauge / 2 - 3, 4, Gauge + 7), Sleeper);
        }
        fill(p, QRect(0, centre - Gauge / 2, Side, 2), Rail);
        fill(p, QRect(0, centre + Gauge / 2 - 1, Side, 2), Rail);
    }
}

void dashedX(QPainter& p, int y, int from, int to)
{
    for (int x = from; x < to; x += 20)
        fill(p, QRect(x, y - 1, std::min(12, to - x), 2), Marking);
}

void dashedY(QPainter& p, int x, int from, int to)
{
    for (int y = from; y < to; y += 20)
        fill(p, QRect(x - 1, y, 2, std::min(12, to - y)), Marking);
}

void drawMarkings(QPainter& p)
{
    const int westEnd = WestCrossing - StopLineGap, eastStart = EastCrossing + CrossingWidth + StopLineGap;
    const int northEnd = NorthCrossing - StopLineGap;
    const int southStart = SouthCrossing + CrossingWidth + StopLineGap;
    // Lane lines of the main street and the edges of the tram line.
    for (const auto& [from, to] : {std::pair(0, westEnd), std::pair(eastStart, Side)}) {
        dashedX(p, (MainTop + TramTop) / 2, from, to);
        dashedX(p, (TramBottom + MainBottom) / 2, from, to);
        fill(p, QRect(from, TramTop - 1, to - from, 2), Marking);
        fill(p, QRect(from, TramBottom - 1, to - from, 2), Marking);
    }
    // The side street's centre line: solid near the junction, dashed beyond.
    fill(p, QRect(SideMiddle - 1, northEnd - 40, 2, 40), Marking);
    fill(p, QRect(SideMiddle - 1, southStart, 2, 40), Marking);
    dashedY(p, SideMiddle, 0, northEnd - 40);
    dashedY(p, SideMiddle, southStart + 40, Side);
    // Stop lines across the lanes that come towards the junction.
    fill(p, QRect(westEnd - 3, TramBottom, 3, MainBottom - TramBottom), Marking);
    fill(p, QRect(eastStart, MainTop, 3, TramTop - MainTop), Marking);
    fill(p, QRect(SideLeft, northEnd - 3, SideMiddle - SideLeft, 3), Marking);
    fill(p, QRect(SideMiddle, southStart, SideRight - SideMiddle, 3), Marking);
}

// Zebra stripes along the traffic: bars across a crossing of the main
// street lie east-west, those of the side street north-south.
void drawCrossings(QPainter& p)
{
    for (const int x : {WestCrossing, EastCrossing})
        for (int y = MainTop + 3; y + 5 <= MainBottom; y += 10)
            fill(p, QRect(x, y, CrossingWidth, 5), Marking);
    for (const int y : {NorthCrossing, SouthCrossing})
        for (int x = SideLeft + 3; x + 5 <= SideRight; x += 10)
            fill(p, QRect(x, y, 5, CrossingWidth), Marking);
}

QImage crossroadsPlan()
{
    QImage image = canvas(Side, Side, Lawn);
    QPainter p(&image);
    drawBlocks(p);
    drawRoads(p);
    drawTracks(p);
    drawMarkings(p);
    drawCrossings(p);
    return image;
}

}  // namespace

void addPlanPictures(PlanPainters& painters)
{
    painters.push_back({"crossroads_plan.png", crossroadsPlan});
}

}  // namespace zenod::artwork
