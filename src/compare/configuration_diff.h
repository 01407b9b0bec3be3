#pragma once
// The differences between two Configurations in the engineer's words, one
// line each, grouped: directions (kind, channels, monitoring per cell),
// programs (step kind and times, signals per direction), calendar (per day
// and time), channel count and the ТВП delays. For example:
//     Программа 4, такт 3: Т осн 20 → 25
// Plain C++ over the model.

#include <string>
#include <vector>

#include "model/configuration.h"

namespace zenod {

// The lines that take `before` to `after`; empty when they are equal.
std::vector<std::string> differences(const Configuration& before, const Configuration& after);

// A Configuration as the Controller would hold it: the decode of its
// compile, so that what the images cannot carry is not a difference.
Configuration asControllerHolds(const Configuration& config);

}  // namespace zenod
