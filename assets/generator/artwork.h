#pragma once
// One drawing function per picture of the catalogue; each source file of
// the generator fills in the functions of its own pictures.

#include <QImage>

#include <array>
#include <functional>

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

}  // namespace zenod::artwork
