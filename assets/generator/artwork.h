#pragma once
// One drawing function per picture of the catalogue; each source file of
// the generator fills in the functions of its own pictures.

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "assets/catalogue.h"

namespace zenod::artwork {

using assets::PictureId;
using Painters = std::array<std::function<QImage()>, assets::PictureCount>;

inline std::function<QImage()>& slot(Painters& painters, PictureId id)
{
    return painters[static_cast<std::size_t>(id)];
}

// Step-grid tiles and direction-table cells (grid.cpp).
void addGridPictures(Painters& painters);
// Direction labels and direction-kind dialog buttons (heads.cpp).
void addHeadPictures(Painters& painters);
// Simulator objects, buttons and tool icons (simulator.cpp).
void addSimulatorPictures(Painters& painters);
// Exchange dialog animation (exchange.cpp).
void addExchangePictures(Painters& painters);
// About window logo (logo.cpp).
void addLogo(Painters& painters);

// Plan pictures of intersections, offered in the simulator (plan.cpp):
// each with its file name; not in the catalogue of embedded pictures.
struct PlanPainter {
    std::string file;
    std::function<QImage()> paint;
};
using PlanPainters = std::vector<PlanPainter>;
void addPlanPictures(PlanPainters& painters);

// The configurator's icon for the desktop, size x size pixels (icon.cpp),
// and the sizes installed into the icon theme.
inline constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};
QImage appIcon(int size);

}  // namespace zenod::artwork
