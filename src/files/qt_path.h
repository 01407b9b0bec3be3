#pragma once
// A path from a QString, for the Qt programs (header only: the plain C++
// libraries do not use it).

#include <QString>
#include <filesystem>

#include "files/file_io.h"

namespace zenod {

inline std::filesystem::path pathOf(const QString& path) { return pathFromUtf8(path.toStdString()); }

}  // namespace zenod
