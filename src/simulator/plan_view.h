#pragma once
// Drawing the plan: every object of PlanObjects in list order into the
// simulator's 500 x 500 drawing area, with its displayed size, rotation
// about its centre, white as the transparent key colour, its intensity and
// the blue highlight tint; the plan picture it loads; the labels' text.
//
// The simulator window, every frame:
//   QImage frame(PlanAreaSize, PlanAreaSize, QImage::Format_RGB32);
//   frame.fill(QColor(0, 0, 125));
//   QPainter painter(&frame); view.drawPlan(painter, plan);
// Opening: view.openPlan(plan, project.plan, config.directionKind, programDir)
// "Загрузить план перекрестка": view.loadPlanPicture(plan, chosenPath)

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "model/bytes.h"
#include "plan_file.h"
#include "plan_objects.h"

namespace zenod {

class Pictures;

// The blue of the highlight box and its opacity (of 255).
inline constexpr QRgb HighlightBlue = 0xFF0000FF;
inline constexpr int HighlightOpacity = 100;

// Plan pictures the program carries inside itself ("crossroads_plan.png",
// the example project's intersection).
std::span<const BundledPlanPicture> bundledPlanPictures();

class PlanView {
public:
    // The head pictures and the blank tile come from `pictures`, which must
    // outlive the view.
    explicit PlanView(const Pictures& pictures);

    // Loads a plan picture file (PNG through libpng, other formats such as
    // BMP through Qt) and makes it the plan object's picture, stretched to
    // 500 x 500. The path is remembered for the plan file even when the file
    // cannot be read; the plan then keeps showing what it showed. False when
    // it could not be loaded.
    bool loadPlanPicture(PlanObjects& plan, const std::filesystem::path& path);
    // The same from bytes already in memory (a bundled picture), remembered
    // under `path`.
    bool loadPlanPicture(PlanObjects& plan, const std::filesystem::path& path, ByteView bytes);

    // The opening of the simulator window after the plan and cursor exist:
    // restores the plan file's heads and labels, raises the cursor, shows
    // every head dark, and loads the plan picture the file names from
    // ProgramDir/shem (a bundled picture of that name is put there first
    // when it is missing).
    PlanRestore openPlan(PlanObjects& plan, ByteView planFile, const DirectionKinds& kinds,
                         const std::filesystem::path& programDir);

    // Draws every object in list order; the caller clears the area first.
    void drawPlan(QPainter& painter, const PlanObjects& plan) const;

    // The loaded plan picture (null before any was loaded).
    const QImage& planPicture() const { return planPicture_; }

private:
    // What a surface shows, from the content drawn into it on: the surfaces
    // are made once and kept, so that a frame only scales and turns them.
    struct SurfaceKey {
        PictureSource source;
        int head;
        bool tinted;
        std::uint32_t keyColour;
        std::int32_t baseWidth;
        std::int32_t baseHeight;
        std::string text;
        int planGeneration;
        auto operator<=>(const SurfaceKey&) const = default;
    };
    static constexpr std::size_t MaxCachedSurfaces = 256;

    QImage cachedSurface(const PlanObject& object) const;
    QImage surfaceImage(const PlanObject& object) const;
    QImage contentImage(const PlanObject& object) const;

    const Pictures& pictures_;
    QImage planPicture_;
    int planGeneration_ = 0;
    mutable std::map<std::string, QImage> labelImages_;
    mutable std::map<SurfaceKey, QImage> surfaces_;
};

// A label's picture: w x h, white, the text at (0, 0) in black, the layout's font of
// h / 2 points.
QImage labelImage(const std::string& text, int w, int h);

// The frame around the heads of a safety violation: magenta, a few pixels
// outside the head, turned with it.
inline constexpr QRgb ViolationOutline = 0xFFFF00FF;
inline constexpr int ViolationOutlineWidth = 3;
inline constexpr int ViolationOutlineMargin = 3;

// Draws the frame around every head that shows one of `directions`
// (indices 0..62; a TramGroup's rows by its head, headDirectionFor).
void drawHeadOutlines(QPainter& painter, const PlanObjects& plan, const DirectionKinds& kinds,
                      const std::vector<int>& directions);

}  // namespace zenod
