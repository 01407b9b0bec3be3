// zenod-cli decode IMAGEDIR PROJECT.ptm: rebuilds a project file from the ten
// image files of a folder.

#include "codec/decoder.h"
#include "codec/image_set_check.h"
#include "model/text_format.h"
#include "command_line.h"
#include "project_io.h"
#include "subcommand.h"
#include "cli_texts.h"
#include "project/project_texts.h"

namespace zenod::cli {

// Nothing is written until every image has been read and the set has passed the contradiction
// check, so a refused folder leaves an existing project file as it was.
int runDecode(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Decodes the ten Controller image files found in IMAGEDIR into a new project file "
        "(an existing file of that name is replaced).\n"
        "Exit code: 0 written, 2 an image file is missing or unreadable, the files do not belong to one set, "
        "or the project file cannot be written.");
    parser.addPositionalArgument("imagedir", "The folder that holds the image files.", "IMAGEDIR");
    parser.addPositionalArgument("project", "The project file to write (.ptm).", "PROJECT.ptm");
    // The 2 is the number of positional arguments, which the at(0) and at(1) below rely on.
    if (const auto stop = parseSubcommand(parser, "decode", arguments, 2, output))
        return *stop;

    const QString folder = parser.positionalArguments().at(0);
    const QString project = parser.positionalArguments().at(1);
    const ImageFolderRead read = readImageFiles(pathOf(folder));
    // Every missing name gets its own message before the return, so one run lists all the gaps:
    // two missing files give two messages and one exit code.
    for (const auto& name : read.missing)
        tellFileError(output.prompter(), ReadErrorText,
                      folder + QLatin1Char('/') + QString::fromStdString(name));
    if (!read.missing.empty())
        return ExitFileError;
    // Files of two sets (a compile that stopped part-way) would make a
    // project that neither described.
    if (const std::optional<std::string> contradiction = imageSetContradiction(read.files)) {
        output.prompter().tell(std::string(ErrorTitle),
                               formatText(MixedImageSetText, {folder.toStdString(), *contradiction}),
                               MessageIcon::Error);
        return ExitFileError;
    }
    // saveProject tells the user about its own failure, so only the exit code is chosen here. The
    // images supply just the Configuration; the saved project has no plan and no safety tables.
    return saveProject(project, decodeImageSet(read.files), output.prompter()) ? ExitOk : ExitFileError;
}

}  // namespace zenod::cli
