#pragma once
// The consistency rules a Configuration must pass before it is simulated or
// written to the Controller. The checker stops at the first failing rule and
// describes it in one verdict, numbered the way the user sees programs, steps
// and directions (index + 1).

#include <string>
#include <string_view>

#include "checker_texts.h"
#include "model/configuration.h"

namespace zenod {

// The rules in the order they are applied. A verdict names the rule that
// produced it; a passing verdict names CheckRule::None.
enum class CheckRule : int {
    None = 0,
    CycleStart = 1,                // the first step is neither "Фаза" nor "ТВП"
    StepKind = 2,                  // a step after an empty one, or a kind outside 0..4
    UnsetSignal = 3,               // an existing step leaves a direction's signal unset
    FirstDirection = 4,            // direction 1 is missing or is a ТВП direction
    Channels = 5,                  // a lamp without its output channel
    TvpStepsMissing = 6,       // another program has ТВП steps, this one has none
    IntermediateAfterTvp = 7,  // "Промтакт" right after a ТВП step
    OnlyTvpSteps = 8,          // ТВП steps without any "Фаза" or "Промтакт"
    TvpRun = 9,                // the ТВП1 or ТВП2 steps are not one run
    Tvp1Delay = 10,                // ТВП1 delay above 255 s
    Tvp2Delay = 11,                // ТВП2 delay above 255 s
    CalendarEmptyProgram = 12,     // a Calendar entry names a program without steps
    CalendarEmpty = 13,            // no Calendar entry in use
    CalendarTime = 14,             // a Calendar entry at an hour above 23 or a minute above 59
    Safety = 15,                   // a program breaks the project's safety tables (safety_check.h)
    SafetyNotChecked = 16,         // a safety companion file is there but did not read (safety_check.h)
};

struct Verdict {
    CheckRule rule = CheckRule::None;
    std::string text;  // UTF-8; may span several lines ('\n')

    bool passed() const { return rule == CheckRule::None; }
    // The status of the checking operations: 0 no error, 1 error.
    int status() const { return passed() ? 0 : 1; }
    bool operator==(const Verdict&) const = default;
};

// The first user-edited program (index 3, program 4); programs 1..3 are
// generated and never examined themselves.
inline constexpr int FirstCheckedProgram = FixedProgramCount;

// Applies every rule to program index `program` (3..15 in normal use; any
// index 0..15 is accepted). Throws std::out_of_range for other indices.
Verdict checkProgram(const Configuration& config, int program);

// Checks programs 4..16 in order and returns the first failure, or the
// passing verdict with NoErrorsText (checker_texts.h).
Verdict checkConfiguration(const Configuration& config);

}  // namespace zenod
