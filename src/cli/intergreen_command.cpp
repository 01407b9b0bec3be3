// zenod-cli intergreen PROJECT.ptm [--json]: the intergreen times calculated
// from the geometry in the project's safety file, one pair a line as the
// window "Расчёт промежуточных времён" shows them, or as one JSON object.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checker/intergreen_table.h"
#include "command_line.h"
#include "project_io.h"
#include "subcommand.h"

namespace zenod::cli {

namespace {

QJsonValue orNull(const std::optional<int>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

QJsonObject termsOf(const IntergreenResult& r)
{
    QJsonObject terms{{"l", r.vehicleLengthMetres}, {"t_r", r.clearingSeconds}, {"t", r.exactSeconds}};
    if (r.method == IntergreenMethod::ClearingEntering) {
        terms["t_u"] = r.transitSeconds;
        terms["v_r"] = r.clearingSpeedMps;
        terms["v_e"] = r.enteringSpeedMps;
        terms["t_e"] = r.enteringSeconds;
    } else if (r.walkingSpeedMps > 0) {
        terms["v_p"] = r.walkingSpeedMps;
    } else {
        terms["V"] = r.approachSpeedKmh;
        terms["a"] = r.decelerationMps2;
        terms["t_b"] = r.brakingSeconds;
    }
    return terms;
}

QJsonObject pairJson(const IntergreenPair& pair)
{
    QJsonObject object{{"from", pair.from + 1}, {"to", pair.to + 1}};
    object["clearing"] = pair.result ? QJsonValue(pair.result->clearingMetres) : QJsonValue();
    object["entering"] = pair.result ? QJsonValue(pair.result->enteringMetres) : QJsonValue();
    if (pair.input) {
        object["clearing_user"] = QString::fromUtf8(roadUserKey(pair.input->clearingUser).data());
        object["entering_user"] = QString::fromUtf8(roadUserKey(pair.input->enteringUser).data());
        object["turn"] = QString::fromUtf8(pathTurnKey(pair.input->clearingTurn).data());
    }
    object["terms"] = pair.result ? QJsonValue(termsOf(*pair.result)) : QJsonValue();
    object["computed"] = pair.result ? QJsonValue(pair.result->computedSeconds) : QJsonValue();
    object["own"] = orNull(pair.ownSeconds);
    if (pair.geometry && !pair.geometry->reason.empty())
        object["reason"] = QString::fromStdString(pair.geometry->reason);
    object["required"] = orNull(pair.requiredSeconds);
    object["entered"] = orNull(pair.enteredSeconds);
    return object;
}

QJsonObject planJson(const IntergreenPlan& plan)
{
    QJsonObject parameters;
    for (const IntergreenParameterInfo& info : intergreenParameterInfos())
        parameters[QString::fromUtf8(info.key.data(), qsizetype(info.key.size()))] = plan.parameters.*(info.value);
    QJsonArray pairs;
    for (const IntergreenPair& pair : plan.pairs)
        pairs.append(pairJson(pair));
    QJsonArray leastGreens;
    for (int d = 0; d < DirectionCount; ++d)
        if (plan.leastGreenSeconds[d] > 0)
            leastGreens.append(QJsonObject{{"direction", d + 1}, {"seconds", plan.leastGreenSeconds[d]}});
    return {{"method", QString::fromUtf8(methodKey(plan.method).data())},
            {"parameters", parameters},
            {"pairs", pairs},
            {"least_green", leastGreens}};
}

void printText(const IntergreenPlan& plan, const SafetyTable& table, Output& output)
{
    output.line("Метод: " + intergreenMethodName(plan.method));
    output.line(intergreenFormula(plan.method));
    for (const IntergreenPair& pair : plan.pairs)
        output.line(intergreenLine(pair, plan.method));
    for (int d = 0; d < DirectionCount; ++d)
        if (plan.leastGreenSeconds[d] > 0)
            output.line("Направление " + std::to_string(d + 1) + ": переход " +
                        decimalPointText(table.geometry->directions.at(d).crossingMetres.value_or(0), 1) +
                        " м, наименьший зелёный " + std::to_string(plan.leastGreenSeconds[d]) + " с");
}

}  // namespace

int runIntergreen(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the intergreen times calculated from the geometry in the project's safety file (PROJECT.safety.json\n"
        "beside it): the method and its formula, then one conflicting pair a line with its distances, speeds, every\n"
        "term, the computed, the engineer's own, the required and the matrix value, numbers as the configurator\n"
        "shows them; with --json one JSON object instead. Directions are numbered from 1.\n"
        "Exit code: 0 every matrix value meets its required time, 1 one is below it, 2 the project file or its\n"
        "safety file is missing or cannot be read.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    const QCommandLineOption json("json", "Print one JSON object for scripts.");
    parser.addOption(json);
    if (const auto stop = parseSubcommand(parser, "intergreen", arguments, 1, output))
        return *stop;

    const auto project = loadProjectWithSafety(parser.positionalArguments().at(0), output.prompter());
    if (!project)
        return ExitFileError;
    const IntergreenPlan plan = planIntergreens(project->config, *project->safety);
    if (parser.isSet(json))
        output.line(QJsonDocument(planJson(plan)).toJson(QJsonDocument::Compact).toStdString());
    else if (project->safety->geometry)
        printText(plan, *project->safety, output);
    const bool short_ = std::any_of(plan.pairs.begin(), plan.pairs.end(),
                                    [](const IntergreenPair& pair) { return pair.belowRequired(); });
    return short_ ? ExitFailed : ExitOk;
}

}  // namespace zenod::cli
