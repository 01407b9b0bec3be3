#include "settings/settings_store.h"

#ifndef _WIN32
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zenod {

namespace {

#ifndef _WIN32
constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// An empty store file, private from the start, for QSettings to write into:
// it keeps the mode of a file it replaces.
void createPrivately(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OwnerOnly);
    if (fd >= 0)
        ::close(fd);
}

// A settings file that is a regular file of this user's: never chmod
// through a symbolic link or somebody else's file.
void makePrivate(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 07777) != OwnerOnly)
        ::fchmod(fd, OwnerOnly);
    ::close(fd);
}
#endif

}  // namespace

bool saveSettingsStore(QSettings& settings)
{
#ifndef _WIN32
    const QString file = settings.fileName();
    if (!QFileInfo::exists(file))
        createPrivately(file);
    settings.sync();
    makePrivate(file);
#else
    settings.sync();
#endif
    return settings.status() == QSettings::NoError;
}

}  // namespace zenod
