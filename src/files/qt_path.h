#pragma once
// A path from a QString, for the Qt programs (header only: the plain C++
// libraries do not use it).

#include <QString>
#include <filesystem>

#include "files/file_io.h"

namespace zenod {

inline std::filesystem::path pathOf(const QString& path) { return pathFromUtf8(path.toStdString()); }

// A path for a Qt call, through UTF-8 (file_io.h).
inline QString qtPathOf(const std::filesystem::path& path) { return QString::fromStdString(utf8Of(path)); }

}  // namespace zenod
