#pragma once
// The plan of the intergreen calculation: the picture and heads the
// simulator shows, and over it the scale bar, each direction's stop line (a
// short bar with its number) and the conflict points with the distances
// from the stop lines. The dialog "Расчёт промежуточных времён" draws it
// on screen, the commissioning report on its page.

#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/bytes.h"
#include "model/configuration.h"
#include "model/intergreen_geometry.h"

namespace zenod {

class Pictures;

struct IntergreenMarks {
    struct StopLine {
        int direction;
        PlanPoint point;
    };
    struct Pair {
        int from, to;
        PlanPoint point;
        // The stop lines the distances run from, when both are set.
        std::optional<PlanPoint> clearingLine, enteringLine;
        double clearingMetres = 0, enteringMetres = 0;
        // The selected pair: drawn large, its distances with their metres.
        bool selected = false;
    };
    double scaleMetresPerPixel = 0;
    // The direction kinds, for the directions' labels ("5.1" for a tram row).
    std::array<std::uint8_t, DirectionCount> kinds{};
    std::vector<StopLine> stopLines;
    std::vector<Pair> pairs;  // the selected one last
    // Every pair's distances as thin lines and its name at the point (the report).
    bool allDistances = false;
    // The first of two scale clicks and the pointer: a line between them.
    std::optional<PlanPoint> scaleStart;
    std::optional<PlanPoint> pointer;
    QString hint;  // a band along the top: what the next click does
};

// The marks of a geometry: its stop lines, every pair with a picked point
// that is among `pairs` (an empty list: all of them) and the selected pair.
IntergreenMarks intergreenMarks(const IntergreenGeometry& geometry, const std::vector<std::pair<int, int>>& pairs,
                                std::optional<std::pair<int, int>> selected);

// The plan picture and heads of a project's plan file, 500 x 500; a project
// without a plan gets a white area with `noPlan` written on it. With no
// ProgramDir only the program's own plan pictures are looked up (nothing is
// written anywhere).
QImage intergreenPlanBackground(const Pictures& pictures, ByteView planFile,
                                const std::array<std::uint8_t, DirectionCount>& kinds,
                                const std::filesystem::path& programDir, const QString& noPlan);

void drawIntergreenMarks(QPainter& painter, const IntergreenMarks& marks);

}  // namespace zenod
