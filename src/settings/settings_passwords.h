#pragma once
// The service passwords as settings of the configurator, shared with
// zenod-cli: the program's settings store (QSettings, organisation "Zenod",
// application "zenod-configurator"), keys "service/password1" and
// "service/password2". A value holds no password, only what libsodium's
// crypto_pwhash_str makes of its UTF-8 bytes: Argon2id with a salt of its
// own and the interactive limits (2 passes over 64 MiB, a fraction of a
// second), as "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>"
// (servicePasswordSetting makes one). A key that is missing stands for the
// default password of its operation; a value of no known form matches no
// text.
//
// The form of earlier versions, "sha256:<salt in hex>:<SHA-256 of salt +
// password in hex>", is still accepted, once: the check that finds the
// right password in it replaces it by the Argon2id form.

#include <QString>
#include <string_view>

#include "link/service_passwords.h"
#include "settings/settings_store.h"

namespace zenod {

class SettingsServicePasswords : public ServicePasswordStore {
public:
    // `iniFile` empty: the program's own store; otherwise that INI file.
    explicit SettingsServicePasswords(QString iniFile = {});
    // Also replaces a stored value of the old form when it matches.
    bool matches(ServiceOperation operation, std::string_view entered) const override;

private:
    QString iniFile_;
};

// The settings value that stores `password` (UTF-8, with a fresh random
// salt); empty when libsodium could not make one (no memory for it).
QString servicePasswordSetting(std::string_view password);
// The settings key of an operation's password.
QString servicePasswordKey(ServiceOperation operation);

enum class PasswordStoreResult {
    Stored,
    Refused,     // not a password that may be stored (servicePasswordProblem)
    NotWritten,  // the store could not be written; the old password holds
};

// Replaces the operation's password in the store (`iniFile` as above) by
// the digest of `password` (UTF-8 bytes), when it may be a password.
PasswordStoreResult storeServicePassword(ServiceOperation operation, std::string_view password,
                                         const QString& iniFile = {});

}  // namespace zenod
