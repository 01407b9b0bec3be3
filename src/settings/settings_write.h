#pragma once
// The safeguards of "Записать в ДК" as settings of the configurator, in the
// program's settings store (QSettings, organisation "Zenod", application
// "zenod-configurator"): keys "write/verify" ("Проверять после записи") and
// "write/backup" ("Сохранять копию перед записью"). Missing keys are on.

#include <QString>

namespace zenod {

struct WriteSafeguards {
    bool verifyAfterWrite = true;
    bool backupBeforeWrite = true;
    bool operator==(const WriteSafeguards&) const = default;
};

// `iniFile` empty: the program's own store; otherwise that INI file.
WriteSafeguards loadWriteSafeguards(const QString& iniFile = {});
// False when the store could not be written.
bool storeWriteSafeguards(const WriteSafeguards& safeguards, const QString& iniFile = {});

}  // namespace zenod
