#include "safety_diff.h"

#include <cstdio>
#include <map>

#include "compare_texts.h"

namespace zenod {

namespace {

std::string str(std::string_view text) { return std::string(text); }

std::string change(std::string_view before, std::string_view after)
{
    return str(before) + str(CompareArrow) + str(after);
}

std::string presence(bool on) { return str(on ? CompareSafetyPresent : CompareSafetyAbsent); }

std::string secondsText(int seconds) { return seconds == NoIntergreen ? str(CompareNothing) : std::to_string(seconds); }

std::string minGreenText(int seconds) { return seconds == 0 ? str(CompareNothing) : std::to_string(seconds); }

std::string label(const Configuration* labels, int d)
{
    return labels ? directionLabel(*labels, d) : std::to_string(d + 1);
}

void compareIntergreen(const SafetyTable& a, const SafetyTable& b, int from, int to, const Configuration* labels,
                       std::vector<std::string>& lines)
{
    const int before = a.intergreen[from][to];
    const int after = b.intergreen[from][to];
    if (before != after)
        lines.push_back(str(CompareIntergreenFrom) + label(labels, from) + str(CompareIntergreenTo) +
                        label(labels, to) + ": " + change(secondsText(before), secondsText(after)));
}

void comparePairs(const SafetyTable& a, const SafetyTable& b, const Configuration* labels,
                  std::vector<std::string>& lines)
{
    for (int i = 0; i < DirectionCount; ++i)
        for (int j = i + 1; j < DirectionCount; ++j) {
            if (a.conflicts(i, j) != b.conflicts(i, j))
                lines.push_back(str(ComparePairLabel) + label(labels, i) + str(ComparePairAnd) + label(labels, j) +
                                str(CompareConflictLabel) +
                                change(presence(a.conflicts(i, j)), presence(b.conflicts(i, j))));
            // A conflict taken away takes its intergreen times with it: the
            // line above says so.
            if (!b.conflicts(i, j))
                continue;
            compareIntergreen(a, b, i, j, labels, lines);
            compareIntergreen(a, b, j, i, labels, lines);
        }
}

void compareMinGreens(const SafetyTable& a, const SafetyTable& b, const Configuration* labels,
                      std::vector<std::string>& lines)
{
    for (int d = 0; d < DirectionCount; ++d)
        if (a.minGreen[d] != b.minGreen[d])
            lines.push_back(str(CompareDirectionLabel) + label(labels, d) + str(CompareMinGreenLabel) +
                            change(minGreenText(a.minGreen[d]), minGreenText(b.minGreen[d])));
}

std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

std::string pairGeometryText(const std::optional<PairGeometry>& pair)
{
    if (!pair)
        return str(CompareNothing);
    std::string text = "s_r " + decimal(pair->clearingMetres) + " м, s_e " + decimal(pair->enteringMetres) + " м, " +
                       str(pathTurnKey(pair->turn));
    if (pair->point)
        text += ", (" + decimal(pair->point->x) + ", " + decimal(pair->point->y) + ")";
    if (pair->ownSeconds)
        text += str(CompareOwnLabel) + std::to_string(*pair->ownSeconds) + " с";
    if (!pair->reason.empty())
        text += " (" + pair->reason + ")";
    return text;
}

std::string directionGeometryText(const std::optional<DirectionGeometry>& direction)
{
    if (!direction)
        return str(CompareNothing);
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (direction->user)
        add(str(roadUserKey(*direction->user)));
    if (direction->speed)
        add(decimal(*direction->speed));
    if (direction->stopLine)
        add("(" + decimal(direction->stopLine->x) + ", " + decimal(direction->stopLine->y) + ")");
    if (direction->crossingMetres)
        add("L " + decimal(*direction->crossingMetres) + " м");
    return text.empty() ? str(CompareNothing) : text;
}

template <typename Key, typename Value>
std::optional<Value> entryOf(const std::map<Key, Value>& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? std::nullopt : std::optional<Value>(found->second);
}

// What the intergreen calculation is computed from: method, scale, every
// direction's and pair's geometry and the parameters.
void compareGeometry(const SafetyTable& a, const SafetyTable& b, std::vector<std::string>& lines)
{
    if (a.geometry == b.geometry)
        return;
    const IntergreenGeometry none;
    const IntergreenGeometry& x = a.geometry ? *a.geometry : none;
    const IntergreenGeometry& y = b.geometry ? *b.geometry : none;
    if (a.geometry.has_value() != b.geometry.has_value())
        lines.push_back(str(CompareGeometryLabel) + change(presence(a.geometry.has_value()), presence(b.geometry.has_value())));
    if (x.method != y.method)
        lines.push_back(str(CompareMethodLabel) + change(methodKey(x.method), methodKey(y.method)));
    if (x.scaleMetresPerPixel != y.scaleMetresPerPixel)
        lines.push_back(str(CompareScaleLabel) + change(decimal(x.scaleMetresPerPixel), decimal(y.scaleMetresPerPixel)));
    for (int d = 0; d < DirectionCount; ++d)
        if (const auto before = entryOf(x.directions, d), after = entryOf(y.directions, d); before != after)
            lines.push_back(str(CompareDirectionGeometryLabel) + std::to_string(d + 1) + ": " +
                            change(directionGeometryText(before), directionGeometryText(after)));
    std::map<std::pair<int, int>, bool> pairs;
    for (const auto* g : {&x, &y})
        for (const auto& entry : g->pairs)
            pairs[entry.first] = true;
    for (const auto& [key, unused] : pairs)
        if (const auto before = entryOf(x.pairs, key), after = entryOf(y.pairs, key); before != after)
            lines.push_back(str(ComparePairGeometryLabel) + std::to_string(key.first + 1) + str(CompareIntergreenTo) +
                            std::to_string(key.second + 1) + ": " +
                            change(pairGeometryText(before), pairGeometryText(after)));
    std::map<std::string, bool> keys;
    for (const auto* g : {&x, &y})
        for (const auto& entry : g->parameters)
            keys[entry.first] = true;
    for (const auto& [key, unused] : keys) {
        const auto before = entryOf(x.parameters, key), after = entryOf(y.parameters, key);
        if (before != after)
            lines.push_back(str(CompareParameterLabel) + key + ": " +
                            change(before ? decimal(*before) : str(CompareNothing), after ? decimal(*after) : str(CompareNothing)));
    }
}

}  // namespace

std::vector<std::string> safetyDifferences(const std::optional<SafetyTable>& before,
                                           const std::optional<SafetyTable>& after, const Configuration* labels)
{
    std::vector<std::string> lines;
    if (!before && !after)
        return lines;
    if (before.has_value() != after.has_value())
        lines.push_back(str(CompareSafetyTables) + change(presence(before.has_value()), presence(after.has_value())));
    const SafetyTable none = SafetyTable::empty();
    const SafetyTable& a = before ? *before : none;
    const SafetyTable& b = after ? *after : none;
    comparePairs(a, b, labels, lines);
    compareMinGreens(a, b, labels, lines);
    compareGeometry(a, b, lines);
    return lines;
}

}  // namespace zenod
