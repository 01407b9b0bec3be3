// zenod-cli simulate PROJECT.ptm [--start "YYYY-MM-DD HH:MM:SS"] [--seconds N]
// [--call K@S]…: runs the simulator's engine as the window does after "Пуск"
// and prints one line a simulated second.

#include <QRegularExpression>

#include <limits>
#include <optional>
#include <vector>

#include "checker/checker.h"
#include "cli_texts.h"
#include "command_line.h"
#include "model/text_format.h"
#include "project_io.h"
#include "simulator/engine_log.h"
#include "subcommand.h"

namespace zenod::cli {

namespace {

constexpr const char* Name = "simulate";
constexpr std::int64_t DefaultSeconds = 60;

struct SimulateOptions {
    SimClock clock;
    std::int64_t seconds = DefaultSeconds;
    std::vector<ScheduledCall> calls;
};

// A refusal of the command line, followed by where to read more; exit code
// 2 as for every wrong command line.
int refuse(Output& output, const std::string& text)
{
    output.prompter().tell(std::string(ErrorTitle),
                           text + "\n" + std::string(SimulateHelpHintText) + ToolName + " " + Name + " --help",
                           MessageIcon::Error);
    return ExitFileError;
}

// An option's value refused: the option with the value given, then what is expected.
int wrongOption(Output& output, std::string_view what, const QString& given, std::string_view expected)
{
    return refuse(output, std::string(what) + given.toStdString() + "\n" + std::string(expected));
}

std::optional<std::int64_t> wholeNumber(const QString& text, std::int64_t least, std::int64_t most)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || !text.at(0).isDigit() || value < least || value > most)
        return std::nullopt;
    return value;
}

// "YYYY-MM-DD HH:MM:SS", set as "Установить" sets it.
std::optional<int> parseStart(const QString& text, SimClock& clock, Output& output)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return wrongOption(output, SimulateStartText, text, SimulateStartFormText);
    const auto part = [&](int i) { return match.captured(i).toInt(); };
    const SetClockStatus status = setClock(clock, {part(1), part(2), part(3)}, {part(4), part(5), part(6)});
    if (status != SetClockStatus::Ok)
        return wrongOption(output, SimulateStartText, text, setClockRefusalReason(status));
    return std::nullopt;
}

// "K@S": ТВП button K (1 or 2) in second S (1 or later).
std::optional<ScheduledCall> parseCall(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('@'));
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    const auto panel = wholeNumber(parts[0], 1, 2);
    const auto second = wholeNumber(parts[1], 1, std::numeric_limits<std::int64_t>::max());
    if (!panel || !second)
        return std::nullopt;
    return ScheduledCall{*second, static_cast<int>(*panel)};
}

std::optional<int> readOptions(const QCommandLineParser& parser, const QCommandLineOption& start,
                               const QCommandLineOption& seconds, const QCommandLineOption& call,
                               SimulateOptions& options, Output& output)
{
    if (parser.isSet(start))
        if (const auto stop = parseStart(parser.value(start), options.clock, output))
            return stop;
    if (parser.isSet(seconds)) {
        const QString text = parser.value(seconds);
        const auto count = text.isEmpty() ? std::nullopt : wholeNumber(text, 0, std::numeric_limits<std::int32_t>::max());
        if (!count)
            return wrongOption(output, SimulateSecondsText, text, SimulateSecondsFormText);
        options.seconds = *count;
    }
    for (const QString& text : parser.values(call)) {
        const auto scheduled = parseCall(text);
        if (!scheduled)
            return wrongOption(output, SimulateCallText, text, SimulateCallFormText);
        // A press after the last second would silently never happen.
        if (scheduled->second > options.seconds)
            return refuse(output, formatText(SimulateCallLateText,
                                             {text.toStdString(), std::to_string(options.seconds)}));
        options.calls.push_back(*scheduled);
    }
    return std::nullopt;
}

}  // namespace

int runSimulate(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Runs the simulator's engine on a project as the simulator window does after \"Пуск\" and prints one "
        "line a simulated second, fields separated by a TAB: the clock, the program, step and time readouts, "
        "the ТВП1 and ТВП2 delays, the two call indicators (ТВП1 first), and the state last handed to each "
        "direction, comma-separated.\n"
        "Exit code: 0 simulated, 1 a rule of the checker failed, 2 the file cannot be read or the command "
        "line is wrong.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    const QCommandLineOption start("start", "The simulated clock's start (default 1970-01-01 00:00:00).",
                                   "YYYY-MM-DD HH:MM:SS");
    const QCommandLineOption seconds("seconds", "The seconds to simulate (default 60).", "N");
    const QCommandLineOption call(
        "call", "Press ТВП button K (1 or 2) in second S (1 to the seconds simulated); may be repeated.", "K@S");
    parser.addOptions({start, seconds, call});
    if (const auto stop = parseSubcommand(parser, Name, arguments, 1, output))
        return *stop;
    SimulateOptions options;
    if (const auto stop = readOptions(parser, start, seconds, call, options, output))
        return *stop;

    const auto project = loadProject(parser.positionalArguments().at(0), output.prompter());
    if (!project)
        return ExitFileError;
    const Configuration& config = project->config;
    if (const Verdict verdict = checkConfiguration(config); !verdict.passed()) {
        output.prompter().tell(std::string(WarningTitle), verdict.text + "\n" + std::string(SimulationRefusedText),
                               MessageIcon::Warning);
        return ExitFailed;
    }
    simulateSeconds(config, options.clock, options.seconds, options.calls,
                    [&output](std::string_view line) { output.line(line); });
    return ExitOk;
}

}  // namespace zenod::cli
