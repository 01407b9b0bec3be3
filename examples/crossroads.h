#pragma once
// The bundled example project: a city crossroads of a main street with a
// tram line and a side street, built with the editor's own commands.

#include "model/configuration.h"

namespace zenod::examples {

Configuration buildCrossroads();

}  // namespace zenod::examples
