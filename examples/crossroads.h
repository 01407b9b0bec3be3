#pragma once
// The bundled example project: a city crossroads of a main street with a
// tram line and a side street, built with the editor's own commands.

#include "model/configuration.h"
#include "model/traffic_table.h"

namespace zenod::examples {

Configuration buildCrossroads();

// Its traffic ("crossroads.traffic.json"): the lanes and flows of the
// streets and the tram line in the day, peak and night programs, typed in
// as the timing tab takes them.
TrafficTable buildCrossroadsTraffic();

}  // namespace zenod::examples
