#include "safety_diff.h"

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
    return lines;
}

}  // namespace zenod
