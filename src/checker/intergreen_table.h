#pragma once
// The calculation of the intergreen times as a table of text, the same in
// the window "Расчёт промежуточных времён", the commissioning report and
// zenod-cli intergreen: the columns of a method, their headers with units,
// and each pair's cells, numbers as on screen (metres and speeds to a tenth,
// seconds to a hundredth before rounding, whole seconds after).

#include <string>
#include <vector>

#include "checker/intergreen_calculation.h"

namespace zenod {

enum class IntergreenColumn {
    Pair,            // "1 → 3"
    Users,           // "автомобиль → пешеход"
    Turn,            // the clearing path's class
    ClearingMetres,  // s_r
    EnteringMetres,  // s_e
    ApproachSpeed,   // V km/h (braking_clearing; v_p m/s for a pedestrian)
    Deceleration,    // a
    Length,          // l
    Transit,         // t_ü
    ClearingSpeed,   // v_r
    Braking,         // V/(7.2·a)
    ClearingTime,    // t_r
    EnteringSpeed,   // v_e
    EnteringTime,    // t_e
    Exact,           // t before rounding
    Computed,        // rounded up
    Own,             // the engineer's own value
    Required,
    Entered,         // the matrix value
    Reason,
};

std::vector<IntergreenColumn> intergreenColumns(IntergreenMethod method);
std::string intergreenHeader(IntergreenColumn column);
// A pair's cell; "—" where the pair has no value there.
std::string intergreenCell(const IntergreenPair& pair, IntergreenColumn column);

// The method's name and its formula with the rounding, for under the table.
std::string intergreenMethodName(IntergreenMethod method);
std::string intergreenFormula(IntergreenMethod method);
std::string roadUserName(RoadUser user);
std::string pathTurnName(PathTurn turn);

// A number with `decimals` digits after a decimal point (the dialog reads
// them back as typed; the timing's figures use a comma, decimalText).
std::string decimalPointText(double value, int decimals);
// A parameter's value as the dialog and the report show it.
std::string parameterText(const IntergreenParameters& parameters, const IntergreenParameterInfo& info);

// One pair a line: "1 → 3: header value, …" (zenod-cli intergreen).
std::string intergreenLine(const IntergreenPair& pair, IntergreenMethod method);

}  // namespace zenod
