#include "controller_transfer.h"

#include <QDir>
#include <cstdio>
#include <unistd.h>

#include "project_io.h"
#include "cli_texts.h"

namespace zenod::cli {

namespace {

constexpr QLatin1StringView RunFolderPrefix("zenod-cli-images-");
constexpr qsizetype RunFolderRandomChars = 6;  // QTemporaryDir's XXXXXX
// Tries at making a folder that a cleaner did not remove before it was locked.
constexpr int RunFolderAttempts = 4;

void removeStaleRunFolders(const QDir& parent)
{
    const QStringList names = parent.entryList({RunFolderPrefix + QStringLiteral("*")},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.size() == RunFolderPrefix.size() + RunFolderRandomChars)
            removeIfStale(pathOf(parent.filePath(name)));
}

TransferHooks printingHooks(Output& output)
{
    TransferHooks hooks;
    hooks.showErrorLines = [&output](const std::vector<std::string>& lines, bool) {
        for (const std::string& line : lines)
            output.line(line);
    };
    // The progress line is for a person watching: only on a terminal, and
    // rewritten in place until its stage is done.
    if (::isatty(STDERR_FILENO))
        hooks.showProgress = [](const TransferProgress& progress) {
            std::fprintf(stderr, "\r%s\033[K%s", progressLine(progress).c_str(),
                         progress.done == progress.total ? "\n" : "");
            std::fflush(stderr);
        };
    return hooks;
}

}  // namespace

RunFolder::RunFolder()
{
    const QDir parent(QDir::tempPath());
    removeStaleRunFolders(parent);
    for (int attempt = 0; attempt < RunFolderAttempts && !lock_; ++attempt) {
        folder_ = std::make_unique<QTemporaryDir>(parent.filePath(RunFolderPrefix + QStringLiteral("XXXXXX")));
        if (!folder_->isValid())
            return;
        lock_.emplace(pathOf(folder_->path()));
        if (lock_->held())
            return;
        // Removed meanwhile as stale by another run: the name may be taken again.
        lock_.reset();
        folder_->setAutoRemove(false);
    }
}

QString RunFolder::path() const { return folder_ ? folder_->path() : QString(); }

QCommandLineOption portOption()
{
    return {"port", "The serial device the Controller is attached to.", "DEVICE"};
}

ControllerTransfer::ControllerTransfer(Document& document, Output& output, const QString& device)
    : link_(transport_, output.prompter(), portLocatorWithOverride(device.toStdString())),
      transfer_(document, output.prompter(), pathOf(folder_.path()), link_, printingHooks(output))
{
}

bool ControllerTransfer::ready(Prompter& prompter) const
{
    if (folder_.isValid())
        return true;
    tellFileError(prompter, ImageFolderNotMadeText, folder_.path());
    return false;
}

}  // namespace zenod::cli
