#pragma once
// The pictures the configurator carries inside itself: the file name and
// size of each, in one fixed order shared by the artwork generator, the
// embedding and the loader. Plain C++, no Qt.

#include <array>
#include <cstddef>
#include <string_view>

namespace zenod::assets {

enum class PictureId : int {
    // Simulator window tool icons, 25 x 25.
    ToolZoomIn, ToolZoomOut, ToolSave,
    // Buttons of the direction-kind dialog, 63 x 33 on white, in the
    // dialog's order: transport, pedestrian, tram, red, yellow and green
    // section, ТВП1, ТВП2.
    KindButtonTransport, KindButtonPedestrian, KindButtonTram,
    KindButtonSectionRed, KindButtonSectionYellow, KindButtonSectionGreen,
    KindButtonTvp1, KindButtonTvp2,
    // Step-grid tiles, 63 x 33, one-pixel frame in the tile-frame colour.
    TileBlank, TileHeader, TileRed, TileYellow, TileGreen,
    TileYellowFlashing, TileGreenFlashing, TileRedYellow, TileDark,
    TileGrey, TilePink,
    // Direction labels, 63 x 33 on the background turquoise.
    LabelBlank, LabelTransport, LabelPedestrian, LabelTramSignal,
    LabelSectionRed, LabelSectionYellow, LabelSectionGreen,
    LabelTramLeft, LabelTramStraight, LabelTramRight,
    LabelOutside, LabelTvp1, LabelTvp2,
    // Direction table, 33 x 33: the header lamps in cell order, then the
    // monitor-mode cells and the cell beyond the table.
    LampRed, LampYellow, LampGreen,
    LampTramUpperLeft, LampTramUpperMiddle, LampTramUpperRight, LampTramLower,
    MonitorOff, MonitorVoltage, MonitorCurrent, MonitorGreyed, CellOutside,
    // Simulator head pictures, 100 x 100, white stands for transparent.
    VehicleDark, VehicleRed, VehicleYellow, VehicleGreen, VehicleRedYellow,
    PedestrianDark, PedestrianRed, PedestrianGreen,
    SectionDark, SectionRed, SectionYellow, SectionGreen,
    TramAspect0, TramAspect1, TramAspect2, TramAspect3, TramAspect4,
    TramAspect5, TramAspect6, TramAspect7, TramAspect8,
    // Simulator window buttons: 20 x 20, the step buttons 32 x 20.
    ButtonStartUp, ButtonStartDown, ButtonPauseUp, ButtonPauseDown, ButtonStop,
    ButtonCall1Idle, ButtonCall1Active, ButtonCall2Idle, ButtonCall2Active,
    ButtonForward, ButtonBack,
    // Exchange dialog animation, 100 x 100.
    Exchange00, Exchange01, Exchange02, Exchange03, Exchange04, Exchange05,
    Exchange06, Exchange07, Exchange08, Exchange09, Exchange10, Exchange11,
    // About window, 370 x 70.
    Logo,
    Count
};

inline constexpr std::size_t PictureCount = static_cast<std::size_t>(PictureId::Count);
inline constexpr int ExchangeFrameCount = 12;
inline constexpr int TramAspectCount = 9;

struct PictureEntry {
    PictureId id;
    std::string_view file;  // name inside assets/png/
    int width;
    int height;
};

inline constexpr std::array<PictureEntry, PictureCount> Catalogue{{
    {PictureId::ToolZoomIn, "tool_zoom_in.png", 25, 25},
    {PictureId::ToolZoomOut, "tool_zoom_out.png", 25, 25},
    {PictureId::ToolSave, "tool_save.png", 25, 25},

    {PictureId::KindButtonTransport, "kind_transport.png", 63, 33},
    {PictureId::KindButtonPedestrian, "kind_pedestrian.png", 63, 33},
    {PictureId::KindButtonTram, "kind_tram.png", 63, 33},
    {PictureId::KindButtonSectionRed, "kind_section_red.png", 63, 33},
    {PictureId::KindButtonSectionYellow, "kind_section_yellow.png", 63, 33},
    {PictureId::KindButtonSectionGreen, "kind_section_green.png", 63, 33},
    {PictureId::KindButtonTvp1, "kind_tvp1.png", 63, 33},
    {PictureId::KindButtonTvp2, "kind_tvp2.png", 63, 33},

    {PictureId::TileBlank, "tile_blank.png", 63, 33},
    {PictureId::TileHeader, "tile_header.png", 63, 33},
    {PictureId::TileRed, "tile_red.png", 63, 33},
    {PictureId::TileYellow, "tile_yellow.png", 63, 33},
    {PictureId::TileGreen, "tile_green.png", 63, 33},
    {PictureId::TileYellowFlashing, "tile_yellow_flashing.png", 63, 33},
    {PictureId::TileGreenFlashing, "tile_green_flashing.png", 63, 33},
    {PictureId::TileRedYellow, "tile_red_yellow.png", 63, 33},
    {PictureId::TileDark, "tile_dark.png", 63, 33},
    {PictureId::TileGrey, "tile_grey.png", 63, 33},
    {PictureId::TilePink, "tile_pink.png", 63, 33},

    {PictureId::LabelBlank, "label_blank.png", 63, 33},
    {PictureId::LabelTransport, "label_transport.png", 63, 33},
    {PictureId::LabelPedestrian, "label_pedestrian.png", 63, 33},
    {PictureId::LabelTramSignal, "label_tram_signal.png", 63, 33},
    {PictureId::LabelSectionRed, "label_section_red.png", 63, 33},
    {PictureId::LabelSectionYellow, "label_section_yellow.png", 63, 33},
    {PictureId::LabelSectionGreen, "label_section_green.png", 63, 33},
    {PictureId::LabelTramLeft, "label_tram_left.png", 63, 33},
    {PictureId::LabelTramStraight, "label_tram_straight.png", 63, 33},
    {PictureId::LabelTramRight, "label_tram_right.png", 63, 33},
    {PictureId::LabelOutside, "label_outside.png", 63, 33},
    {PictureId::LabelTvp1, "label_tvp1.png", 63, 33},
    {PictureId::LabelTvp2, "label_tvp2.png", 63, 33},

    {PictureId::LampRed, "lamp_red.png", 33, 33},
    {PictureId::LampYellow, "lamp_yellow.png", 33, 33},
    {PictureId::LampGreen, "lamp_green.png", 33, 33},
    {PictureId::LampTramUpperLeft, "lamp_tram_upper_left.png", 33, 33},
    {PictureId::LampTramUpperMiddle, "lamp_tram_upper_middle.png", 33, 33},
    {PictureId::LampTramUpperRight, "lamp_tram_upper_right.png", 33, 33},
    {PictureId::LampTramLower, "lamp_tram_lower.png", 33, 33},
    {PictureId::MonitorOff, "monitor_off.png", 33, 33},
    {PictureId::MonitorVoltage, "monitor_voltage.png", 33, 33},
    {PictureId::MonitorCurrent, "monitor_current.png", 33, 33},
    {PictureId::MonitorGreyed, "monitor_greyed.png", 33, 33},
    {PictureId::CellOutside, "cell_outside.png", 33, 33},

    {PictureId::VehicleDark, "sim_vehicle_dark.png", 100, 100},
    {PictureId::VehicleRed, "sim_vehicle_red.png", 100, 100},
    {PictureId::VehicleYellow, "sim_vehicle_yellow.png", 100, 100},
    {PictureId::VehicleGreen, "sim_vehicle_green.png", 100, 100},
    {PictureId::VehicleRedYellow, "sim_vehicle_red_yellow.png", 100, 100},
    {PictureId::PedestrianDark, "sim_pedestrian_dark.png", 100, 100},
    {PictureId::PedestrianRed, "sim_pedestrian_red.png", 100, 100},
    {PictureId::PedestrianGreen, "sim_pedestrian_green.png", 100, 100},
    {PictureId::SectionDark, "sim_section_dark.png", 100, 100},
    {PictureId::SectionRed, "sim_section_red.png", 100, 100},
    {PictureId::SectionYellow, "sim_section_yellow.png", 100, 100},
    {PictureId::SectionGreen, "sim_section_green.png", 100, 100},
    {PictureId::TramAspect0, "sim_tram_aspect0.png", 100, 100},
    {PictureId::TramAspect1, "sim_tram_aspect1.png", 100, 100},
    {PictureId::TramAspect2, "sim_tram_aspect2.png", 100, 100},
    {PictureId::TramAspect3, "sim_tram_aspect3.png", 100, 100},
    {PictureId::TramAspect4, "sim_tram_aspect4.png", 100, 100},
    {PictureId::TramAspect5, "sim_tram_aspect5.png", 100, 100},
    {PictureId::TramAspect6, "sim_tram_aspect6.png", 100, 100},
    {PictureId::TramAspect7, "sim_tram_aspect7.png", 100, 100},
    {PictureId::TramAspect8, "sim_tram_aspect8.png", 100, 100},

    {PictureId::ButtonStartUp, "button_start_up.png", 20, 20},
    {PictureId::ButtonStartDown, "button_start_down.png", 20, 20},
    {PictureId::ButtonPauseUp, "button_pause_up.png", 20, 20},
    {PictureId::ButtonPauseDown, "button_pause_down.png", 20, 20},
    {PictureId::ButtonStop, "button_stop.png", 20, 20},
    {PictureId::ButtonCall1Idle, "button_call1_idle.png", 20, 20},
    {PictureId::ButtonCall1Active, "button_call1_active.png", 20, 20},
    {PictureId::ButtonCall2Idle, "button_call2_idle.png", 20, 20},
    {PictureId::ButtonCall2Active, "button_call2_active.png", 20, 20},
    {PictureId::ButtonForward, "button_forward.png", 32, 20},
    {PictureId::ButtonBack, "button_back.png", 32, 20},

    {PictureId::Exchange00, "exchange00.png", 100, 100},
    {PictureId::Exchange01, "exchange01.png", 100, 100},
    {PictureId::Exchange02, "exchange02.png", 100, 100},
    {PictureId::Exchange03, "exchange03.png", 100, 100},
    {PictureId::Exchange04, "exchange04.png", 100, 100},
    {PictureId::Exchange05, "exchange05.png", 100, 100},
    {PictureId::Exchange06, "exchange06.png", 100, 100},
    {PictureId::Exchange07, "exchange07.png", 100, 100},
    {PictureId::Exchange08, "exchange08.png", 100, 100},
    {PictureId::Exchange09, "exchange09.png", 100, 100},
    {PictureId::Exchange10, "exchange10.png", 100, 100},
    {PictureId::Exchange11, "exchange11.png", 100, 100},

    {PictureId::Logo, "logo.png", 370, 70},
}};

constexpr const PictureEntry& entryOf(PictureId id) { return Catalogue[static_cast<std::size_t>(id)]; }

constexpr PictureId offset(PictureId first, int n) { return static_cast<PictureId>(static_cast<int>(first) + n); }

namespace detail {
constexpr bool catalogueInOrder()
{
    for (std::size_t i = 0; i < Catalogue.size(); ++i)
        if (static_cast<std::size_t>(Catalogue[i].id) != i)
            return false;
    return true;
}
}  // namespace detail
static_assert(detail::catalogueInOrder(), "Catalogue rows must follow PictureId order");

}  // namespace zenod::assets
