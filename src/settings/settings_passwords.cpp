#include "settings_passwords.h"
#include "settings/settings_store.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <memory>

namespace zenod {

namespace {

constexpr QLatin1StringView DigestScheme("sha256");
constexpr int SaltBytes = 16;
// The defaults of the two operations when the store has no value for them.
constexpr std::string_view DefaultPasswords[] = {"9357", "9614"};

QByteArray digestOf(const QByteArray& salt, std::string_view password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(QByteArrayView(password.data(), static_cast<qsizetype>(password.size())));
    return hash.result();
}

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

}  // namespace

SettingsServicePasswords::SettingsServicePasswords(QString iniFile) : iniFile_(std::move(iniFile)) {}

bool SettingsServicePasswords::matches(ServiceOperation operation, std::string_view entered) const
{
    if (operation == ServiceOperation::None)
        return false;
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile_);
    const QString key = servicePasswordKey(operation);
    if (!settings->contains(key)) {
        const std::string_view fallback = DefaultPasswords[static_cast<int>(operation) - 1];
        return equalInConstantTime(entered, fallback);
    }
    const QStringList parts = settings->value(key).toString().split(u':');
    if (parts.size() != 3 || parts[0] != DigestScheme)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray stored = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray digest = digestOf(salt, entered);
    return stored.size() == digest.size() && equalInConstantTime(view(stored), view(digest));
}

QString servicePasswordSetting(const QString& password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray utf8 = password.toUtf8();
    const QByteArray digest = digestOf(salt, view(utf8));
    return QString(DigestScheme) + u':' + QString::fromLatin1(salt.toHex()) + u':'
        + QString::fromLatin1(digest.toHex());
}

QString servicePasswordKey(ServiceOperation operation)
{
    return QStringLiteral("service/password%1").arg(static_cast<int>(operation));
}

bool storeServicePassword(ServiceOperation operation, const QString& password, const QString& iniFile)
{
    if (operation == ServiceOperation::None)
        return false;
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(servicePasswordKey(operation), servicePasswordSetting(password));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace zenod
