#pragma once
// What the main window remembers between runs, in the program's settings
// store: its position ("window/position") and the folder each kind of file
// was last chosen in ("folders/<extension>": the project dialogs share
// "folders/ptm", the journal "folders/txt", screenshots "folders/bmp", plan
// pictures "folders/png"). A missing or damaged entry reads as nothing.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace zenod {

// `iniFile` empty: the program's own store; otherwise that INI file.
std::optional<QPoint> loadWindowPosition(const QString& iniFile = {});
bool storeWindowPosition(QPoint position, const QString& iniFile = {});

// The key of a file kind is its dialog filter's pattern without "*.", in
// lower case ("*.ptm" -> "ptm"); empty for a pattern it cannot name.
QString folderKeyOf(const QString& filterPattern);
QString loadLastFolder(const QString& key, const QString& iniFile = {});
bool storeLastFolder(const QString& key, const QString& folder, const QString& iniFile = {});

// Whether a window with the frame `frame` can still be reached where it was
// left: the left part of its title bar lies wholly on one of `screens`
// (a screen unplugged or a resolution lowered since leaves it off).
bool reachableOnScreens(const QRect& frame, const QList<QRect>& screens);

}  // namespace zenod
