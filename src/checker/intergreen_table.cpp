#include "checker/intergreen_table.h"

#include <cmath>
#include <cstdio>

namespace zenod {

namespace {

using C = IntergreenColumn;
constexpr std::string_view None = "—";

std::string seconds(double value) { return decimalPointText(value, 2); }
std::string metres(double value) { return decimalPointText(value, 1); }
std::string whole(int value) { return std::to_string(value); }

bool braking(const IntergreenPair& pair) { return pair.result && pair.result->method == IntergreenMethod::BrakingClearing; }
bool pedestrianClears(const IntergreenPair& pair) { return pair.input && pair.input->clearingUser == RoadUser::Pedestrian; }

std::string computedCell(const IntergreenPair& pair, C column)
{
    const IntergreenResult& r = *pair.result;
    const IntergreenInput& in = *pair.input;
    switch (column) {
    case C::Users: return roadUserName(in.clearingUser) + " → " + roadUserName(in.enteringUser);
    case C::Turn: return pathTurnName(in.clearingTurn);
    case C::ClearingMetres: return metres(r.clearingMetres);
    case C::EnteringMetres: return metres(r.enteringMetres);
    case C::ApproachSpeed:
        return pedestrianClears(pair) ? decimalPointText(r.walkingSpeedMps, 1) + " м/с" : decimalPointText(r.approachSpeedKmh, 1);
    case C::Deceleration: return pedestrianClears(pair) ? std::string(None) : decimalPointText(r.decelerationMps2, 1);
    case C::Length: return metres(r.vehicleLengthMetres);
    case C::Transit: return seconds(r.transitSeconds);
    case C::ClearingSpeed: return decimalPointText(r.clearingSpeedMps, 1);
    case C::Braking: return pedestrianClears(pair) ? std::string(None) : seconds(r.brakingSeconds);
    case C::ClearingTime: return seconds(r.clearingSeconds);
    case C::EnteringSpeed: return decimalPointText(r.enteringSpeedMps, 1);
    case C::EnteringTime: return seconds(r.enteringSeconds);
    case C::Exact: return seconds(r.exactSeconds);
    case C::Computed: return whole(r.computedSeconds);
    default: return std::string(None);
    }
}

}  // namespace

std::string decimalPointText(double value, int decimals)
{
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;  // no "-0.00"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::vector<IntergreenColumn> intergreenColumns(IntergreenMethod method)
{
    if (method == IntergreenMethod::BrakingClearing)
        return {C::Pair,   C::Users,        C::Turn,  C::ClearingMetres, C::EnteringMetres, C::ApproachSpeed,
                C::Deceleration, C::Length, C::Braking, C::ClearingTime, C::Exact, C::Computed, C::Own, C::Required,
                C::Entered, C::Reason};
    return {C::Pair,          C::Users,         C::Turn,         C::ClearingMetres, C::EnteringMetres, C::Length,
            C::Transit,       C::ClearingSpeed, C::ClearingTime, C::EnteringSpeed,  C::EnteringTime,   C::Exact,
            C::Computed,      C::Own,           C::Required,     C::Entered,        C::Reason};
}

std::string intergreenHeader(IntergreenColumn column)
{
    switch (column) {
    case C::Pair: return "Пара";
    case C::Users: return "Участники";
    case C::Turn: return "Путь";
    case C::ClearingMetres: return "s_r, м";
    case C::EnteringMetres: return "s_e, м";
    case C::ApproachSpeed: return "V, км/ч";
    case C::Deceleration: return "a, м/с²";
    case C::Length: return "l, м";
    case C::Transit: return "t_ü, с";
    case C::ClearingSpeed: return "v_r, м/с";
    case C::Braking: return "V/(7,2·a), с";
    case C::ClearingTime: return "t_r, с";
    case C::EnteringSpeed: return "v_e, м/с";
    case C::EnteringTime: return "t_e, с";
    case C::Exact: return "t, с";
    case C::Computed: return "Расчёт, с";
    case C::Own: return "Своё, с";
    case C::Required: return "Требуется, с";
    case C::Entered: return "В матрице, с";
    case C::Reason: return "Причина";
    }
    return {};
}

std::string intergreenCell(const IntergreenPair& pair, IntergreenColumn column)
{
    switch (column) {
    case C::Pair:
        return (pair.fromLabel.empty() ? whole(pair.from + 1) : pair.fromLabel) + " → " +
               (pair.toLabel.empty() ? whole(pair.to + 1) : pair.toLabel);
    case C::Own: return pair.ownSeconds ? whole(*pair.ownSeconds) : std::string(None);
    case C::Required: return pair.requiredSeconds ? whole(*pair.requiredSeconds) : std::string(None);
    case C::Entered: return pair.enteredSeconds ? whole(*pair.enteredSeconds) : std::string(None);
    case C::Reason: return pair.geometry && !pair.geometry->reason.empty() ? pair.geometry->reason : std::string(None);
    default: break;
    }
    if (!pair.result)
        return std::string(None);
    if (braking(pair) && (column == C::Transit || column == C::ClearingSpeed || column == C::EnteringSpeed ||
                          column == C::EnteringTime))
        return std::string(None);
    return computedCell(pair, column);
}

std::string intergreenMethodName(IntergreenMethod method)
{
    return method == IntergreenMethod::BrakingClearing ? "торможение и освобождение (braking_clearing)"
                                                       : "освобождение и въезд, RiLSA (clearing_entering)";
}

std::string intergreenFormula(IntergreenMethod method)
{
    if (method == IntergreenMethod::BrakingClearing)
        return "t = V/(7,2·a) + 3,6·(s_r + l)/V; для пешехода t = s_r/v_p; "
               "округляется вверх до целых секунд, не меньше 0";
    return "t = t_ü + t_r − t_e,  t_r = (s_r + l)/v_r,  t_e = s_e/v_e; "
           "округляется вверх до целых секунд, не меньше 0";
}

std::string roadUserName(RoadUser user)
{
    switch (user) {
    case RoadUser::Car: return "автомобиль";
    case RoadUser::Tram: return "трамвай";
    case RoadUser::Bicycle: return "велосипед";
    case RoadUser::Pedestrian: return "пешеход";
    }
    return {};
}

std::string pathTurnName(PathTurn turn)
{
    switch (turn) {
    case PathTurn::Straight: return "прямо";
    case PathTurn::Wide: return "поворот r ≥ 10 м";
    case PathTurn::Tight: return "поворот r < 10 м";
    }
    return {};
}

std::string parameterText(const IntergreenParameters& parameters, const IntergreenParameterInfo& info)
{
    return decimalPointText(parameters.*(info.value), 2);
}

std::string intergreenLine(const IntergreenPair& pair, IntergreenMethod method)
{
    std::string line = intergreenCell(pair, C::Pair) + ':';
    if (!pair.result)
        return line + " без геометрии; " + intergreenHeader(C::Entered) + ' ' + intergreenCell(pair, C::Entered);
    bool first = true;
    for (const IntergreenColumn column : intergreenColumns(method)) {
        if (column == C::Pair)
            continue;
        const std::string cell = intergreenCell(pair, column);
        if (column == C::Reason && cell == None)
            continue;
        line += (first ? " " : "; ") + intergreenHeader(column) + ' ' + cell;
        first = false;
    }
    return line;
}

}  // namespace zenod
