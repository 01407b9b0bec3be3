// Built against zenod_checker: its own headers and the model's are found.
#include "checker/checker.h"
#include "model/configuration.h"
#include "model/text_format.h"

namespace zenod {

int layerAllowedIncludesProbe() { return static_cast<int>(checkConfiguration(Configuration::startValues()).rule); }

}  // namespace zenod
