#pragma once
// The differences between two projects' safety tables in the engineer's
// words, one line each: per pair of directions (lower number first) whether
// they conflict and the intergreen times both ways, then each direction's
// minimum green. Directions are numbered as on screen. For example:
//     Направления 1 и 3: конфликт нет → есть
//     Промежуточное время от 1 к 3: — → 5
//     Направление 2: минимальный зелёный 7 → 10
// A side without safety tables (no companion file) counts as one with no
// conflict and no minimum green, after a line saying which side has none.

#include <optional>
#include <string>
#include <vector>

#include "model/safety_table.h"

namespace zenod {

// The lines that take `before` to `after`; empty when they are equal or
// neither side has safety tables. Directions as the direction table of
// `labels` labels them (a tram group's rows "5.1"), plain numbers without it.
std::vector<std::string> safetyDifferences(const std::optional<SafetyTable>& before,
                                           const std::optional<SafetyTable>& after,
                                           const Configuration* labels = nullptr);

}  // namespace zenod
