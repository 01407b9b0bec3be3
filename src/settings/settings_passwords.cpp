/*
 * Checks an entered service password against the settings store and puts a new one there. A check
 * reads the value under the operation's key and picks the comparison by the value's form; when the
 * older salted SHA-256 form matches, the same call writes the Argon2id form back, so a const check
 * can change the file. Storing hashes the new password first and opens the store only once there
 * is a value to write. No opened store is kept between calls.
 */
#include "settings_passwords.h"
#include "settings/settings_store.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>
#include <memory>
#include <sodium.h>

namespace zenod {

namespace {

constexpr QLatin1StringView LegacyScheme("sha256");
constexpr QLatin1StringView Argon2idPrefix("$argon2id$");
// The defaults of the two operations when the store has no value for them.
constexpr std::string_view DefaultPasswords[] = {"9357", "9614"};

// sodium_init has to succeed before the hashing calls. The static runs it once, and its result 1
// (already initialised) counts as ready just like 0.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

bool matchesArgon2id(const QString& stored, std::string_view entered)
{
    // crypto_pwhash_str_verify expects a terminated string shorter than crypto_pwhash_STRBYTES, so
    // a longer stored value is turned down before the call. The salt and the limits are read from
    // the stored text itself.
    const QByteArray text = stored.toLatin1();
    if (!sodiumReady() || text.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    return crypto_pwhash_str_verify(text.constData(), entered.data(), entered.size()) == 0;
}

// "sha256:<salt>:<digest>", the form of earlier versions.
bool matchesLegacy(const QString& stored, std::string_view entered)
{
    const QStringList parts = stored.split(u':');
    if (parts.size() != 3 || parts[0] != LegacyScheme)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[2].toLatin1());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(QByteArrayView(entered.data(), static_cast<qsizetype>(entered.size())));
    const QByteArray digest = hash.result();
    // A stored digest that does not decode to the 32 bytes of SHA-256 matches nothing, whatever
    // was entered.
    return expected.size() == digest.size() && equalInConstantTime(view(expected), view(digest));
}

}  // namespace

SettingsServicePasswords::SettingsServicePasswords(QString iniFile) : iniFile_(std::move(iniFile)) {}

bool SettingsServicePasswords::matches(ServiceOperation operation, std::string_view entered) const
{
    if (operation == ServiceOperation::None)
        return false;
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile_);
    const QString key = servicePasswordKey(operation);
    if (!settings->contains(key)) {
        // None was turned away above, so operation 1 takes entry 0 and operation 2 takes entry 1.
        const std::string_view fallback = DefaultPasswords[static_cast<int>(operation) - 1];
        return equalInConstantTime(entered, fallback);
    }
    const QString stored = settings->value(key).toString();
    if (stored.startsWith(Argon2idPrefix))
        return matchesArgon2id(stored, entered);
    if (!matchesLegacy(stored, entered))
        return false;
    // The right password in the old form: from now on only its Argon2id
    // form is kept. Should that fail, the old form stays for the next time.
    if (const QString setting = servicePasswordSetting(entered); !setting.isEmpty()) {
        settings->setValue(key, setting);
        saveSettingsStore(*settings);
    }
    // The entered password was right whether or not its new form reached the file, so a failed
    // hash or save does not change the answer.
    return true;
}

QString servicePasswordSetting(std::string_view password)
{
    // crypto_pwhash_STRBYTES includes the terminating zero, at which fromLatin1 stops reading.
    char text[crypto_pwhash_STRBYTES];
    if (!sodiumReady() ||
        crypto_pwhash_str_alg(text, password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(text);
}

QString servicePasswordKey(ServiceOperation operation)
{
    return QStringLiteral("service/password%1").arg(static_cast<int>(operation));
}

PasswordStoreResult storeServicePassword(ServiceOperation operation, std::string_view password,
                                         const QString& iniFile)
{
    if (operation == ServiceOperation::None || servicePasswordProblem(password) != ServicePasswordProblem::None)
        return PasswordStoreResult::Refused;
    const QString setting = servicePasswordSetting(password);
    if (setting.isEmpty())
        return PasswordStoreResult::NotWritten;
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(servicePasswordKey(operation), setting);
    return saveSettingsStore(*settings) ? PasswordStoreResult::Stored : PasswordStoreResult::NotWritten;
}

}  // namespace zenod
