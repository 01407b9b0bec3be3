// zenod-cli journal [--port DEVICE] [--save FILE]: reads the Controller's
// journal as "Читать журнал" does and prints the listed rows, their four
// columns separated by TAB; with --save also writes the file "Сохранить в
// файл" would write (as named, without a question).

#include "cli_texts.h"
#include "command_line.h"
#include "controller_link.h"
#include "controller_transfer.h"
#include "files/qt_path.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

int runJournal(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads the Controller's journal and prints its events newest first: date and time, channel,\n"
        "direction and event, separated by TAB. With --save FILE the journal text file is written too.\n"
        "Exit code: 0 read, 1 the Controller could not be reached, 2 the file could not be written.");
    parser.addOption(portOption());
    parser.addOption(traceOption());
    const QCommandLineOption save("save", "Also write the journal text file FILE.", "FILE");
    parser.addOption(save);
    if (const auto stop = parseSubcommand(parser, "journal", arguments, 0, output))
        return *stop;

    TraceFile traceFile;
    ControllerLink controller(output, parser.value("port"));
    if (!traceFile.attach(controller.link(), parser.value("trace"), output.prompter()))
        return ExitFailed;
    const std::optional<std::vector<JournalRow>> rows = controller.commands().readJournal();
    if (!rows)
        return ExitFailed;
    for (const JournalRow& row : *rows)
        output.line(row.dateTime + '\t' + row.channel + '\t' + row.direction + '\t' + row.event);
    if (parser.isSet(save) && !writeJournalFile(pathOf(parser.value(save)), *rows)) {
        output.prompter().tell(std::string(ErrorTitle),
                               std::string(JournalNotWrittenText) + parser.value(save).toStdString(),
                               MessageIcon::Error);
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace zenod::cli
