#pragma once
// Windows-1251, the code page of every text the Controller and the project
// files carry.

#include <QString>
#include <string>

namespace zenod {

QString fromCp1251(const std::string& bytes);
std::string toCp1251(const QString& text);

}  // namespace zenod
