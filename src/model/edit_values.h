#pragma once
// What the editing dialogs hand back, and the small rules that decide what a
// dialog offers. Plain values: the dialogs fill them in, the Editor applies
// them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configuration.h"

namespace zenod {

// The step-properties dialog: the kind chosen in its list (0 when nothing is
// selected) and its two time fields as decimal numbers (an empty field is 0).
struct StepProperties {
    std::int32_t kind = StepEmpty;
    std::int32_t tmin = 0;
    std::int32_t tmain = 0;
};

// The seven cell dialogs, each offering the signal codes a direction kind may
// show in a kind of step.
enum class CellVariant { A, B, C, D, E, F, G };

// The cell dialog a click on (direction kind, step kind) opens; none for an
// empty step, an empty row, the tram signal, a ТВП row outside its own steps
// and any value no editor makes.
std::optional<CellVariant> cellVariantFor(int directionKind, int stepKind);
// The codes of a variant's picture buttons, left to right.
std::span<const SignalCode> variantCodes(CellVariant variant);

// The direction-cell dialog: the chosen channel (0 for "нет") and the chosen
// monitor option (none when no option is chosen).
struct CellSettings {
    int channel = 0;
    std::optional<MonitorMode> mode;
};

// The channel list of the direction-cell dialog for cell c of direction d:
// the cell's own channel when it has one, then 0 ("нет"), then the free
// channels in ascending order. Recomputes the free channels first, which
// resets channel numbers above ChannelCount to 0 in the table (the cell's own
// number is taken before that, so it is still offered).
std::vector<int> cellChannelChoices(Configuration& config, int d, int c);
// The monitor option the dialog starts with: the stored mode, none for a value
// no editor stores.
std::optional<MonitorMode> storedMonitorMode(const Configuration& config, int d, int c);
// Whether the current and voltage options are offered (not for tram and ТВП kinds).
bool monitorChoiceOffered(int directionKind);

// The kinds the direction-kind dialog offers, in button order, and whether
// the ТВП1 and ТВП2 buttons are still enabled (only while no such direction exists).
struct KindChoices {
    bool tvp1 = true;
    bool tvp2 = true;
};
KindChoices kindChoices(const Configuration& config);

// The alarm dialogs: hour 0..23, minute 0..59, program 2..16 (0 when none is
// chosen, as for an entry whose stored program no list offers).
struct AlarmValues {
    int hour = 0;
    int minute = 0;
    int program = 2;
};

}  // namespace zenod
