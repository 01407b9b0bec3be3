#pragma once
// The bundled example project: a city crossroads of a main street with a
// tram line and a side street, built with the editor's own commands.

#include "model/configuration.h"
#include "model/safety_table.h"

namespace zenod::examples {

Configuration buildCrossroads();
// The example's safety tables: its conflicts, intergreen times and the
// geometry they are calculated from (picked on its plan), made with the
// editor's own commands on `config` (buildCrossroads()).
SafetyTable buildCrossroadsSafety(const Configuration& config);

}  // namespace zenod::examples
