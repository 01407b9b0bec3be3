#pragma once
// The safety findings of the program the step grid shows, for its header:
// which steps they name and, for each, the findings as text (the header
// cell's tooltip). Measured again only when the program, its steps, the
// direction kinds or the safety tables have changed since (the redraw pass
// asks every time it draws the grid).

#include <QString>
#include <array>
#include <bitset>
#include <map>
#include <optional>

#include "model/document.h"

namespace zenod {

class StepFindings {
public:
    // Takes the findings of `program` of `project` again when anything they
    // depend on differs from the last time; none for a project without
    // safety tables or a fixed program.
    void update(const Project& project, int program);

    const std::bitset<StepCount>& flagged() const { return flagged_; }
    // The findings that name step s, one a line; empty when none does.
    QString textOf(int step) const;

private:
    bool measured_ = false;
    int program_ = -1;
    std::array<std::uint8_t, DirectionCount> kinds_{};
    std::array<StepRow, StepCount> steps_{};
    std::array<StepSignalRow, StepCount> signals_{};
    std::optional<SafetyTable> safety_;
    std::bitset<StepCount> flagged_;
    std::map<int, QString> texts_;
};

}  // namespace zenod
