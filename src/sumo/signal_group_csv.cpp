#include "signal_group_csv.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <optional>

#include "model/text_format.h"
#include "sumo_texts.h"

namespace zenod::sumo {

namespace {

constexpr int MaxStepSeconds = 255;
constexpr std::string_view FlashingParam = "greenFlashing.";
constexpr std::string_view UnlinkedGroupParam = "signalGroup.";

// A direction with lamps of its own (not a call panel): a signal group.
bool isSignalGroupKind(int kind) { return kind >= KindTransport && kind <= KindTramRight; }

// The signal of direction d in every second of program p's cycle, and the
// step each second belongs to.
struct Timeline {
    std::vector<int> stepOfSecond;
    std::vector<std::vector<SignalCode>> signal;  // [direction][second]
};

Timeline timelineOf(const Configuration& config, int p)
{
    Timeline t;
    for (int s = 0; s < StepCount && stepKindAt(config, p, s) != StepEmpty; ++s)
        for (int i = 0; i < config.stepTable[p][s][FieldTmain]; ++i)
            t.stepOfSecond.push_back(s);
    t.signal.assign(DirectionCount, std::vector<SignalCode>(t.stepOfSecond.size(), SignalRed));
    for (int d = 0; d < DirectionCount; ++d)
        for (std::size_t i = 0; i < t.stepOfSecond.size(); ++i)
            t.signal[d][i] = static_cast<SignalCode>(config.stepSignals[p][t.stepOfSecond[i]][d]);
    return t;
}

bool isRest(SignalCode s, bool section)
{
    return s == SignalRed || s == SignalUnset || s == SignalLocked || (section && s == SignalDark);
}

// One direction's greens, transitions and flashing from its seconds; a
// sentence when the table cannot hold them.
std::variant<SignalGroupTimes, std::string> groupTimes(const std::vector<SignalCode>& seconds, int d,
                                                       const std::vector<int>& stepOfSecond, bool section)
{
    const int c = static_cast<int>(seconds.size());
    auto at = [&](int i) { return seconds[((i % c) + c) % c]; };
    const std::string number = std::to_string(d + 1);
    SignalGroupTimes g;
    g.direction = d;
    if (std::all_of(seconds.begin(), seconds.end(), isGreen)) {
        g.greens.push_back({0, c});
        return g;
    }
    std::vector<bool> accounted(c, false);
    std::optional<int> transOn, transOff, flashing;
    for (int i = 0; i < c; ++i) {
        if (!isGreen(at(i)) || isGreen(at(i - 1)))
            continue;
        int end = i;
        while (isGreen(at(end)))
            ++end;
        int flash = 0;
        while (flash < end - i && at(end - 1 - flash) == SignalGreenFlashing)
            ++flash;
        for (int k = i; k < end - flash; ++k)
            if (at(k) != SignalGreen)
                return formatText(CsvUnevenTransitions, {number});
        int before = 0;
        while (before < c && at(i - 1 - before) == SignalRedYellow)
            ++before;
        int after = 0;
        while (after < c && at(end + after) == SignalYellow)
            ++after;
        for (int k = i - before; k < end + after; ++k)
            accounted[((k % c) + c) % c] = true;
        if ((transOn && *transOn != before) || (transOff && *transOff != after) || (flashing && *flashing != flash))
            return formatText(CsvUnevenTransitions, {number});
        transOn = before;
        transOff = after;
        flashing = flash;
        g.greens.push_back({i, end % c});
    }
    if (g.greens.size() > 2)
        return formatText(CsvTooManyGreens, {number});
    for (int i = 0; i < c; ++i)
        if (!accounted[i] && !isRest(seconds[i], section))
            return formatText(CsvUnsupportedSignal, {number, std::to_string(stepOfSecond[i] + 1)});
    g.transOnSeconds = transOn.value_or(0);
    g.transOffSeconds = transOff.value_or(0);
    g.flashingSeconds = flashing.value_or(0);
    return g;
}

// --- Reading ---------------------------------------------------------------

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The columns of a group given as a parameter.
const std::map<std::string, int> ParamColumns{{"id", 0},   {"on1", 1},     {"off1", 2},    {"on2", 3},
                                              {"off2", 4}, {"transOn", 5}, {"transOff", 6}};

std::vector<std::string_view> fieldsBy(std::string_view line, char separator)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t semicolon = line.find(separator, start);
        out.push_back(trimmed(line.substr(start, semicolon == std::string_view::npos ? line.npos : semicolon - start)));
        if (semicolon == std::string_view::npos)
            return out;
        start = semicolon + 1;
    }
}

std::vector<std::string_view> fields(std::string_view line) { return fieldsBy(line, ';'); }

std::optional<int> integer(std::string_view s)
{
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

class CsvReader {
public:
    CsvReader(std::string_view text, const Configuration& config, const Network* network)
        : text_(text), config_(config), network_(network)
    {
    }

    std::variant<SignalPlan, std::string> run()
    {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            text_.remove_prefix(3);
        std::size_t start = 0;
        while (start <= text_.size()) {
            const std::size_t end = text_.find('\n', start);
            const std::string_view line = text_.substr(start, end == text_.npos ? text_.npos : end - start);
            ++lineNumber_;
            if (auto problem = readLine(line))
                return formatText(CsvLineProblem, {std::to_string(lineNumber_), *problem});
            if (end == text_.npos)
                break;
            start = end + 1;
        }
        if (plan_.cycleSeconds <= 0)
            return std::string(CsvNoCycle);
        if (rows_.empty())
            return std::string(CsvNoGroups);
        for (auto& [line, group] : rows_) {
            for (const auto& [on, off] : group.greens)
                for (int t : {on, off})
                    if (t < 0 || t > plan_.cycleSeconds)
                        return formatText(CsvLineProblem,
                                          {std::to_string(line), formatText(CsvTimeOutsideCycle,
                                                                            {std::to_string(t),
                                                                             std::to_string(plan_.cycleSeconds)})});
            if (const auto f = flashing_.find(group.direction); f != flashing_.end())
                group.flashingSeconds = f->second;
            plan_.groups.push_back(group);
        }
        std::sort(plan_.groups.begin(), plan_.groups.end(),
                  [](const SignalGroupTimes& a, const SignalGroupTimes& b) { return a.direction < b.direction; });
        return plan_;
    }

private:
    std::optional<std::string> readLine(std::string_view raw)
    {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.find_first_not_of(';') == line.npos)
            return std::nullopt;
        if (line.front() == '[') {
            const std::string_view name = trimmed(fields(line).front());
            if (name == "[general]" || name == "[links]" || name == "[signal groups]") {
                section_ = std::string(name);
                return std::nullopt;
            }
            return formatText(CsvUnknownSection, {std::string(name)});
        }
        const std::vector<std::string_view> f = fields(line);
        if (section_ == "[general]")
            return readGeneral(f);
        if (section_ == "[links]")
            return readLink(f);
        if (section_ == "[signal groups]")
            return header_.empty() ? readHeader(f) : readGroup(f);
        return std::string(CsvOutsideSection);
    }

    std::optional<std::string> readGeneral(const std::vector<std::string_view>& f)
    {
        if (f[0] == "cycle time") {
            const auto c = f.size() > 1 ? integer(f[1]) : std::nullopt;
            if (!c)
                return formatText(CsvBadNumber, {std::string(f.size() > 1 ? f[1] : "")});
            if (*c < 1 || *c > MaxCsvCycleSeconds)
                return formatText(CsvBadCycle, {std::to_string(MaxCsvCycleSeconds)});
            plan_.cycleSeconds = *c;
        } else if (f[0] == "param" && f.size() > 2 && f[1].substr(0, FlashingParam.size()) == FlashingParam) {
            const auto d = groupDirection(f[1].substr(FlashingParam.size()));
            if (!d)
                return formatText(CsvUnknownGroup, {std::string(f[1].substr(FlashingParam.size()))});
            const auto seconds = integer(f[2]);
            if (!seconds || *seconds < 0)
                return formatText(CsvBadNumber, {std::string(f[2])});
            flashing_[*d] = *seconds;
        } else if (f[0] == "param" && f.size() > 2 &&
                   f[1].substr(0, UnlinkedGroupParam.size()) == UnlinkedGroupParam) {
            // "param;signalGroup.8;51,74,,,0,0": the columns of the table.
            std::vector<std::string_view> row{f[1].substr(UnlinkedGroupParam.size())};
            for (std::string_view cell : fieldsBy(f[2], ','))
                row.push_back(cell);
            return readGroupRow(row, ParamColumns);
        }
        // key, subkey, offset, actuated and other parameters: the project
        // says which program and which traffic light.
        return std::nullopt;
    }

    std::optional<std::string> readHeader(const std::vector<std::string_view>& f)
    {
        for (std::size_t i = 0; i < f.size(); ++i)
            header_[std::string(f[i])] = static_cast<int>(i);
        for (const char* column : {"id", "on1", "off1", "transOn", "transOff"})
            if (!header_.count(column))
                return formatText(CsvMissingColumn, {column});
        return std::nullopt;
    }

    std::optional<std::string> readGroup(const std::vector<std::string_view>& f) { return readGroupRow(f, header_); }

    std::optional<std::string> readGroupRow(const std::vector<std::string_view>& f,
                                            const std::map<std::string, int>& columns)
    {
        auto cell = [&](const char* column) -> std::optional<std::string_view> {
            const auto found = columns.find(column);
            if (found == columns.end())
                return std::string_view();
            if (found->second >= static_cast<int>(f.size()))
                return std::nullopt;
            return f[found->second];
        };
        for (const char* column : {"id", "on1", "off1", "transOn", "transOff"})
            if (!cell(column))
                return std::string(CsvShortRow);
        const std::string id(trimmed(*cell("id")));
        const std::vector<int> directions = groupDirections(id);
        if (directions.empty())
            return formatText(CsvUnknownGroup, {id});
        if (!seenGroups_.insert(id).second)
            return formatText(CsvRepeatedGroup, {id});
        SignalGroupTimes g;
        std::optional<std::string> problem;
        // An empty time is no time: SUMO's tools leave a group that is never
        // green without its switching times.
        auto seconds = [&](const char* column) -> std::optional<int> {
            const auto text = cell(column).value_or(std::string_view());
            if (text.empty())
                return std::nullopt;
            const auto v = integer(text);
            if (!v || *v < 0) {
                problem = problem ? problem : formatText(CsvBadNumber, {std::string(text)});
                return std::nullopt;
            }
            return v;
        };
        const auto on1 = seconds("on1"), off1 = seconds("off1");
        const auto on2 = seconds("on2"), off2 = seconds("off2");
        g.transOnSeconds = seconds("transOn").value_or(0);
        g.transOffSeconds = seconds("transOff").value_or(0);
        if (problem)
            return problem;
        if (on1 && off1 && *on1 != *off1)
            g.greens.push_back({*on1, *off1});
        if (on2 && off2 && *on2 != *off2)
            g.greens.push_back({*on2, *off2});
        // The group's times are those of every direction it drives; a
        // direction two groups drive must get the same from both.
        for (int d : directions) {
            g.direction = d;
            bool known = false;
            for (const auto& [line, other] : rows_) {
                if (other.direction != d)
                    continue;
                if (other.greens != g.greens || other.transOnSeconds != g.transOnSeconds ||
                    other.transOffSeconds != g.transOffSeconds)
                    return formatText(CsvDirectionTwoTimes, {std::to_string(d + 1), std::to_string(line)});
                known = true;
            }
            if (!known)
                rows_.push_back({lineNumber_, g});
        }
        return std::nullopt;
    }

    // A group named otherwise than by a direction's number (as SUMO's tools
    // name them, "SG0") is the directions whose links its [links] lines name:
    // an incoming and an outgoing edge (or lane), or a walking area and a
    // crossing (":C_c1", netconvert numbering the crossings in the order the
    // connection file gives them, the order of their links).
    std::optional<std::string> readLink(const std::vector<std::string_view>& f)
    {
        if (!network_ || f.size() < 2 || integer(f[0]))
            return std::nullopt;
        std::set<int>& directions = linkedDirections_[std::string(f[0])];
        const std::string_view to = f.size() > 2 ? f[2] : std::string_view();
        const std::string crossing = std::string(":") + JunctionNodeId + "_c";
        int crossingOrdinal = 0;
        for (const SignalLink& link : network_->links) {
            if (!link.movement) {
                if (to == crossing + std::to_string(crossingOrdinal++))
                    directions.insert(link.direction);
                continue;
            }
            if (sameEdge(f[1], inEdgeId(link.fromApproach)) && (to.empty() || sameEdge(to, outEdgeId(link.toApproach))))
                directions.insert(link.direction);
        }
        return std::nullopt;
    }

    // An edge or one of its lanes ("in2", "in2_1").
    static bool sameEdge(std::string_view given, const std::string& edge)
    {
        return given == edge || (given.size() > edge.size() && given.substr(0, edge.size()) == edge &&
                                 given[edge.size()] == '_');
    }

    // The directions of a group: its number's, or its links'.
    std::vector<int> groupDirections(const std::string& id) const
    {
        if (const auto d = groupDirection(id))
            return {*d};
        std::vector<int> directions;
        if (const auto linked = linkedDirections_.find(id); linked != linkedDirections_.end())
            for (int d : linked->second)
                if (isSignalGroupKind(config_.directionKind[d]))
                    directions.push_back(d);
        return directions;
    }

    std::optional<int> groupDirection(std::string_view id) const
    {
        const auto n = integer(trimmed(id));
        if (!n || *n < 1 || *n > DirectionCount || !isSignalGroupKind(config_.directionKind[*n - 1]))
            return std::nullopt;
        return *n - 1;
    }

    std::string_view text_;
    const Configuration& config_;
    int lineNumber_ = 0;
    std::string section_;
    std::map<std::string, int> header_;
    std::vector<std::pair<int, SignalGroupTimes>> rows_;
    std::map<int, int> flashing_;
    const Network* network_;
    std::map<std::string, std::set<int>> linkedDirections_;
    std::set<std::string> seenGroups_;
    SignalPlan plan_;
};

// --- Putting a plan into a program -------------------------------------------

// The signal of each direction in every second of the plan's cycle; a
// sentence when two parts of a group fall on one second.
std::variant<std::vector<std::vector<SignalCode>>, std::string> planSeconds(const Configuration& config,
                                                                           const SignalPlan& plan)
{
    const int c = plan.cycleSeconds;
    std::vector<std::vector<SignalCode>> signal(DirectionCount);
    for (int d = 0; d < DirectionCount; ++d)
        signal[d].assign(c, isAdditionalSection(config.directionKind[d]) ? SignalDark : SignalRed);
    for (const SignalGroupTimes& g : plan.groups) {
        std::vector<bool> set(c, false);
        bool overlap = false;
        auto put = [&](int t, SignalCode s) {
            const int i = ((t % c) + c) % c;
            overlap = overlap || set[i];
            set[i] = true;
            signal[g.direction][i] = s;
        };
        for (const auto& [on, off] : g.greens) {
            const int length = off > on ? off - on : off + c - on;
            for (int k = 0; k < length; ++k)
                put(on + k, k >= length - g.flashingSeconds ? SignalGreenFlashing : SignalGreen);
            for (int k = 1; k <= g.transOnSeconds; ++k)
                put(on - k, SignalRedYellow);
            for (int k = 0; k < g.transOffSeconds; ++k)
                put(off + k, SignalYellow);
        }
        if (overlap)
            return formatText(CsvOverlap, {std::to_string(g.direction + 1)});
    }
    return signal;
}

bool changesOver(SignalCode s) { return s == SignalYellow || s == SignalRedYellow || s == SignalGreenFlashing; }

}  // namespace

std::variant<SignalPlan, std::string> signalPlanOf(const Configuration& config, int p)
{
    const Timeline t = timelineOf(config, p);
    SignalPlan plan;
    plan.program = p;
    plan.cycleSeconds = static_cast<int>(t.stepOfSecond.size());
    if (plan.cycleSeconds == 0)
        return plan;
    for (int d = 0; d < DirectionCount; ++d) {
        const int kind = config.directionKind[d];
        if (!isSignalGroupKind(kind))
            continue;
        auto g = groupTimes(t.signal[d], d, t.stepOfSecond, isAdditionalSection(kind));
        if (auto* why = std::get_if<std::string>(&g))
            return *why;
        plan.groups.push_back(std::get<SignalGroupTimes>(g));
    }
    return plan;
}

std::string signalGroupCsv(const SignalPlan& plan, const Network& network,
                           const std::vector<std::pair<std::string, std::string>>& crossingEdges)
{
    std::string links;
    std::vector<bool> linked(DirectionCount, false);
    for (const SignalGroupTimes& g : plan.groups) {
        for (const SignalLink& link : network.links) {
            if (link.direction != g.direction)
                continue;
            std::string line;
            if (link.movement)
                line = inEdgeId(link.fromApproach) + ";" + outEdgeId(link.toApproach);
            else if (link.index < static_cast<int>(crossingEdges.size()) && !crossingEdges[link.index].first.empty())
                line = crossingEdges[link.index].first + ";" + crossingEdges[link.index].second;
            if (line.empty())
                continue;
            links += std::to_string(g.direction + 1) + ";" + line + "\n";
            linked[g.direction] = true;
        }
    }
    auto times = [](const SignalGroupTimes& g, char separator) {
        std::string t;
        for (std::size_t i = 0; i < 2; ++i) {
            if (i < g.greens.size())
                t += std::to_string(g.greens[i].first) + separator + std::to_string(g.greens[i].second) + separator;
            else
                t += i == 0 ? std::string("0") + separator + "0" + separator : std::string(1, separator) + separator;
        }
        return t + std::to_string(g.transOnSeconds) + separator + std::to_string(g.transOffSeconds);
    };
    std::string csv = "[general]\ncycle time;" + std::to_string(plan.cycleSeconds) + "\nkey;" + TrafficLightId +
                      "\nsubkey;" + std::to_string(plan.program + 1) + "\noffset;0\n";
    for (const SignalGroupTimes& g : plan.groups) {
        if (g.flashingSeconds > 0)
            csv += "param;" + std::string(FlashingParam) + std::to_string(g.direction + 1) + ";" +
                   std::to_string(g.flashingSeconds) + "\n";
        // SUMO's tool wants links for every group of the table: a direction
        // the network gives none travels as a parameter.
        if (!linked[g.direction])
            csv += "param;" + std::string(UnlinkedGroupParam) + std::to_string(g.direction + 1) + ";" + times(g, ',') +
                   "\n";
    }
    csv += "[links]\n" + links + "[signal groups]\nid;on1;off1;on2;off2;transOn;transOff\n";
    for (const SignalGroupTimes& g : plan.groups)
        if (linked[g.direction])
            csv += std::to_string(g.direction + 1) + ";" + times(g, ';') + "\n";
    return csv;
}

std::variant<SignalPlan, std::string> parseSignalGroupCsv(std::string_view text, const Configuration& config,
                                                          const Network* network)
{
    return CsvReader(text, config, network).run();
}

std::variant<Configuration, std::string> applySignalPlan(const Configuration& config, int p, const SignalPlan& plan)
{
    auto secondsOrWhy = planSeconds(config, plan);
    if (auto* why = std::get_if<std::string>(&secondsOrWhy))
        return *why;
    const auto& signal = std::get<std::vector<std::vector<SignalCode>>>(secondsOrWhy);
    std::vector<int> grouped;
    for (const SignalGroupTimes& g : plan.groups)
        grouped.push_back(g.direction);
    const int c = plan.cycleSeconds;
    std::vector<int> starts{0};
    for (int t = 1; t < c; ++t)
        for (int d : grouped)
            if (signal[d][t] != signal[d][t - 1]) {
                starts.push_back(t);
                break;
            }
    if (static_cast<int>(starts.size()) > StepCount)
        return formatText(CsvTooManySteps, {std::to_string(StepCount)});
    Configuration out = config;
    const auto old = config.stepTable[p];
    const auto oldSignals = config.stepSignals[p];
    for (int s = 0; s < StepCount; ++s) {
        out.stepTable[p][s] = StepRow{};
        out.stepSignals[p][s].fill(SignalUnset);
    }
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const int begin = starts[s];
        const int end = s + 1 < starts.size() ? starts[s + 1] : c;
        if (end - begin > MaxStepSeconds)
            return formatText(CsvStepTooLong, {std::to_string(begin), std::to_string(end)});
        bool same = old[s][FieldKind] != StepEmpty;
        bool transition = false;
        for (int d = 0; d < DirectionCount; ++d) {
            const int kind = config.directionKind[d];
            if (isSignalGroupKind(kind))
                out.stepSignals[p][s][d] = signal[d][begin];
            else if (kind == KindTvp1 || kind == KindTvp2)
                out.stepSignals[p][s][d] = oldSignals[s][d];
            transition = transition || changesOver(signal[d][begin]);
        }
        for (int d : grouped)
            same = same && oldSignals[s][d] == signal[d][begin];
        const int seconds = end - begin;
        if (same)
            out.stepTable[p][s] = {old[s][FieldKind], std::min(old[s][FieldTmin], seconds), seconds, 0, 0};
        else
            out.stepTable[p][s] = {transition ? StepIntermediate : StepPhase, seconds, seconds, 0, 0};
    }
    recomputeStepTimes(out, p);
    normaliseCallRows(out);
    return out;
}

std::variant<Configuration, std::string> importSignalGroupCsv(const Configuration& config, int p, std::string_view text,
                                                              const TrafficTable* traffic)
{
    std::optional<Network> network;
    if (traffic) {
        NetworkLayout layout = layoutNetwork(config, *traffic);
        if (layout.problems.empty())
            network = std::move(layout.network);
    }
    auto plan = parseSignalGroupCsv(text, config, network ? &*network : nullptr);
    if (auto* why = std::get_if<std::string>(&plan))
        return *why;
    return applySignalPlan(config, p, std::get<SignalPlan>(plan));
}

}  // namespace zenod::sumo
