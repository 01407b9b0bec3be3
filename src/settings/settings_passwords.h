#pragma once
// The service passwords as settings of the configurator, shared with
// zenod-cli: the program's settings store (QSettings, organisation "Zenod",
// application "zenod-configurator"), keys "service/password1" and
// "service/password2". A value holds no password, only a salted digest:
//     sha256:<salt in hex>:<SHA-256 of salt + password (UTF-8) in hex>
// (servicePasswordSetting makes one). A key that is missing stands for the
// default password of its operation; a value that is not of this form
// matches no text. Only storeServicePassword writes to the store.

#include <QString>

#include "link/service_passwords.h"
#include "settings/settings_store.h"

namespace zenod {


class SettingsServicePasswords : public ServicePasswordStore {
public:
    // `iniFile` empty: the program's own store; otherwise that INI file.
    explicit SettingsServicePasswords(QString iniFile = {});
    bool matches(ServiceOperation operation, std::string_view entered) const override;

private:
    QString iniFile_;
};

// The settings value that stores `password` (with a fresh random salt).
QString servicePasswordSetting(const QString& password);
// The settings key of an operation's password.
QString servicePasswordKey(ServiceOperation operation);
// Replaces the operation's password in the store (`iniFile` as above) by
// the digest of `password`. False when the store could not be written.
bool storeServicePassword(ServiceOperation operation, const QString& password, const QString& iniFile = {});

}  // namespace zenod
