// zenod-cli compile PROJECT.ptm OUTDIR [--no-check]: writes the ten image
// files and prints what the configurator's error list would show.

#include <system_error>

#include "checker/safety_check.h"
#include "codec/encoder.h"
#include "command_line.h"
#include "project_io.h"
#include "subcommand.h"
#include "cli_texts.h"
#include "model/text_format.h"

namespace zenod::cli {

namespace {

bool ensureFolder(const QString& folder, Prompter& prompter)
{
    std::error_code error;
    const auto path = pathOf(folder);
    std::filesystem::create_directories(path, error);
    if (std::filesystem::is_directory(path, error))
        return true;
    tellFileError(prompter, ImageFolderNotMadeText, folder);
    return false;
}

bool reportUnwritten(const std::vector<std::string>& names, const QString& folder, Prompter& prompter)
{
    for (const auto& name : names)
        tellFileError(prompter, ImageFileNotWrittenText,
                      folder + QLatin1Char('/') + QString::fromStdString(name));
    return names.empty();
}

}  // namespace

int runCompile(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Checks a project file (and its safety tables, when it has them) and compiles it into the ten Controller\n"
        "image files in OUTDIR (created when missing).\n"
        "Prints the verdict and the size report.\n"
        "The check's warnings and its line about the safety tables go to standard error.\n"
        "Exit code: 0 compiled, 1 a rule failed (nothing is written) or the images exceed the Controller's "
        "memory (they are written all the same), 2 a file cannot be read or written, or the safety file is there\n"
        "but does not read (nothing is written, also with --no-check; --without-safety compiles without it).");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    parser.addPositionalArgument("outdir", "The folder for the image files.", "OUTDIR");
    const QCommandLineOption noCheck("no-check", "Compile without checking the configuration first.");
    parser.addOption(noCheck);
    const QCommandLineOption withoutSafety = withoutSafetyOption();
    parser.addOption(withoutSafety);
    if (const auto stop = parseSubcommand(parser, "compile", arguments, 2, output))
        return *stop;

    const QString project = parser.positionalArguments().at(0);
    const QString folder = parser.positionalArguments().at(1);
    const auto loaded = loadProjectToCheck(project, output.prompter(), parser.isSet(withoutSafety));
    if (!loaded)
        return ExitFileError;
    const Configuration& config = loaded->config;
    if (!parser.isSet(noCheck)) {
        const ProjectCheck check = reviewProject(*loaded);
        output.line(check.verdict.text);
        printCheckNotes(check, output);
        if (check.safetyUnread)
            return ExitFileError;
        if (!check.verdict.passed()) {
            output.prompter().tell(std::string(WarningTitle), std::string(WriteRefusedText), MessageIcon::Warning);
            return ExitFailed;
        }
    } else if (const auto& unread = loaded->unreadSafety) {
        // Skipping the rules is not discarding the tables: that stays explicit.
        output.note(formatText(checktext::SafetyTablesUnread, {unread->path, unread->reason}));
        output.prompter().tell(std::string(ErrorTitle), std::string(SafetyUnreadAdvice), MessageIcon::Error);
        return ExitFileError;
    }
    // Refused before the report says the program was compiled.
    if (!ensureFolder(folder, output.prompter()) ||
        !reportUnwritten(unwritableImageFiles(pathOf(folder)), folder, output.prompter()))
        return ExitFileError;
    const CompileResult result = compileImages(config, pathOf(folder));
    for (const auto& line : result.reportLines)
        output.line(line);
    if (!reportUnwritten(result.unwrittenFiles, folder, output.prompter()))
        return ExitFileError;
    if (result.status == CompileStatus::SizeLimitExceeded) {
        output.prompter().show(sizeLimitMessage());
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace zenod::cli
