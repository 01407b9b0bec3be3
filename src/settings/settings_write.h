#pragma once
// The safeguards of "Записать в ДК" as settings of the configurator, in the
// program's settings store (QSettings, organisation "Zenod", application
// "zenod-configurator"): keys "write/verify" ("Проверять после записи") and
// "write/backup" ("Сохранять копию перед записью"), missing keys are on; and
// beside them "link/trace" ("Журнал кадров обмена"), off when missing, and
// "link/port" (the port chosen in "Порт ДК"; empty or missing: the
// automatic search for the adapter).

#include <QString>

namespace zenod {

struct WriteSafeguards {
    bool verifyAfterWrite = true;
    bool backupBeforeWrite = true;
    // The frames of every Controller command to a trace file.
    bool traceFrames = false;
    bool operator==(const WriteSafeguards&) const = default;
};

// `iniFile` empty: the program's own store; otherwise that INI file.
WriteSafeguards loadWriteSafeguards(const QString& iniFile = {});
// False when the store could not be written.
bool storeWriteSafeguards(const WriteSafeguards& safeguards, const QString& iniFile = {});

// The port chosen for the Controller; empty for "Автоматически (адаптер ДК)".
QString loadChosenPort(const QString& iniFile = {});
// False when the store could not be written.
bool storeChosenPort(const QString& device, const QString& iniFile = {});

}  // namespace zenod
