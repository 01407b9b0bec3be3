/*
 * Keeps the window position and the last folder of each file kind in the settings store, and
 * judges whether a remembered position can still be used. folderKeyOf turns a dialog's filter into
 * the key for both folder functions; with an empty key, loading gives an empty folder and storing
 * returns false, both without opening the store.
 */
#include "window_memory.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>

#include "settings/settings_store.h"

namespace zenod {

namespace {

constexpr QLatin1StringView PositionKey("window/position");
constexpr QLatin1StringView FolderGroup("folders/");
// The part of the title bar that must be on a screen to drag the window by it.
constexpr int GripWidth = 100;
constexpr int GripHeight = 20;

}  // namespace

std::optional<QPoint> loadWindowPosition(const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    const QVariant stored = settings->value(PositionKey);
    // The type is checked because toPoint would turn a missing or unreadable value into (0, 0),
    // which is also a real position.
    if (stored.typeId() != QMetaType::QPoint)
        return std::nullopt;
    return stored.toPoint();
}

bool storeWindowPosition(QPoint position, const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(PositionKey, position);
    return saveSettingsStore(*settings);
}

QString folderKeyOf(const QString& filterPattern)
{
    // Takes a single plain extension only: " *.PTM " gives "ptm", while "*.*" and "*.bmp *.png"
    // give an empty key.
    static const QRegularExpression Pattern(QStringLiteral("^\\*\\.([A-Za-z0-9]+)$"));
    const QRegularExpressionMatch match = Pattern.match(filterPattern.trimmed());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString loadLastFolder(const QString& key, const QString& iniFile)
{
    if (key.isEmpty())
        return {};
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    const QVariant stored = settings->value(FolderGroup + key);
    return stored.typeId() == QMetaType::QString ? stored.toString() : QString();
}

bool storeLastFolder(const QString& key, const QString& folder, const QString& iniFile)
{
    if (key.isEmpty())
        return false;
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(FolderGroup + key, folder);
    return saveSettingsStore(*settings);
}

bool reachableOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    // On a single screen 1920 wide, a frame at x = 1900 has a grip from 1900 to 1999, which is not
    // wholly inside, so it fails. A grip split between two screens fails too; a window narrower
    // than the grip is judged by its own width.
    const QRect grip(frame.topLeft(), QSize(std::min(frame.width(), GripWidth), std::min(frame.height(), GripHeight)));
    return !grip.isEmpty() &&
           std::any_of(screens.begin(), screens.end(), [&grip](const QRect& screen) { return screen.contains(grip); });
}

}  // namespace zenod
