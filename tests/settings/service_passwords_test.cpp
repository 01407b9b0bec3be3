// The service passwords in the settings store: which texts may become a
// password, the Argon2id form they are kept in, the old SHA-256 form
// accepted once and replaced, and the store's file kept from other users.

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "settings/recent_projects.h"
#include "settings/settings_passwords.h"
#include "settings/settings_store.h"
#include "settings/settings_write.h"

using namespace zenod;

namespace {

// Reads the raw text under the operation's key, so that a test can compare the stored form itself
// and not only whether a password matches. A missing key gives an empty string.
QString storedValue(const QString& file, ServiceOperation operation)
{
    return openSettingsStore(file)->value(servicePasswordKey(operation)).toString();
}

// Writes a value past storeServicePassword, and so past its rules and its hashing, to plant old or
// broken forms. sync() brings the value into the file before the code under test looks there.
void putValue(const QString& file, ServiceOperation operation, const QString& value)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(file);
    settings->setValue(servicePasswordKey(operation), value);
    settings->sync();
}

// The form earlier versions stored: "sha256:<salt>:<SHA-256 of salt + password>".
QString legacyValue(const QByteArray& salt, const std::string& password)
{
    // The salt is hashed as raw bytes ahead of the password, while the stored text carries salt
    // and digest in hex. Hashing the hex text of the salt, or the password first, would give a
    // digest that matches() rejects.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(QByteArray::fromStdString(password));
    return QStringLiteral("sha256:") + QString::fromLatin1(salt.toHex()) + u':' +
           QString::fromLatin1(hash.result().toHex());
}

// Counts pieces, not bytes: 64 times the two-byte "ж" is 128 bytes, which lets the cases tell a
// limit on characters from a limit on bytes.
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

}  // namespace

TEST(ServicePasswordRule, WhatMayBeStored)
{
    struct Case {
        std::string text;
        ServicePasswordProblem problem;
    };
    // The limit is 64 characters, whether they take one byte or two. A trailing space is an
    // ordinary character and stays part of the password. Where a text breaks two rules the
    // encoding is judged first: 65 characters followed by the byte FF are InvalidUtf8, not
    // TooLong. The explicit length 3 keeps the bytes from the null on, where a plain literal would
    // end at "a".
    const Case cases[] = {
        {"9357", ServicePasswordProblem::None},
        {"Ключ-42", ServicePasswordProblem::None},
        {"пароль с пробелом ", ServicePasswordProblem::None},
        {"\xF0\x9F\x94\x91", ServicePasswordProblem::None},  // U+1F511, four bytes
        {repeated("ж", 64), ServicePasswordProblem::None},      // 64 characters in 128 bytes
        {repeated("ж", 65), ServicePasswordProblem::TooLong},
        {repeated("a", 65), ServicePasswordProblem::TooLong},
        {"", ServicePasswordProblem::Empty},
        {"\xFF\xFE", ServicePasswordProblem::InvalidUtf8},
        {"\xCF\xEE\xEB", ServicePasswordProblem::InvalidUtf8},  // "Пол" in Windows-1251
        {"ab\x80", ServicePasswordProblem::InvalidUtf8},        // a lone continuation byte
        {"ab\xD0", ServicePasswordProblem::InvalidUtf8},        // cut inside a character
        {"\xC0\xAF", ServicePasswordProblem::InvalidUtf8},      // "/" in two bytes (overlong)
        {"\xE0\x80\xAF", ServicePasswordProblem::InvalidUtf8},  // overlong in three
        {"\xED\xA0\x80", ServicePasswordProblem::InvalidUtf8},  // a surrogate
        {"\xF4\x90\x80\x80", ServicePasswordProblem::InvalidUtf8},  // beyond U+10FFFF
        {repeated("ж", 65) + "\xFF", ServicePasswordProblem::InvalidUtf8},
        {"ab\tc", ServicePasswordProblem::ControlCharacter},
        {std::string("a\0b", 3), ServicePasswordProblem::ControlCharacter},
        {"a\x7F", ServicePasswordProblem::ControlCharacter},
        {"a\xC2\x85", ServicePasswordProblem::ControlCharacter},  // U+0085
    };
    for (const Case& c : cases)
        EXPECT_EQ(servicePasswordProblem(c.text), c.problem) << c.text;
}

TEST(ServicePasswords, AStoredPasswordIsKeptAsArgon2idAndReplacesOnlyItsDefault)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_EQ(storeServicePassword(ServiceOperation::First, "Ключ-42", file), PasswordStoreResult::Stored);

    const QString value = storedValue(file, ServiceOperation::First);
    // The prefix fixes the variant and the cost: Argon2 version 19, 65536 KiB of memory, two
    // passes, one lane. A change of the cost parameters shows up here.
    EXPECT_TRUE(value.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << value.toStdString();
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains(QByteArray("Ключ-42")));

    // Texts are compared exactly: a space at the end or a small first letter makes another
    // password. Nothing is stored for Second, which still answers to 9614, so storing one
    // operation's password leaves the other's default in force.
    const SettingsServicePasswords passwords(file);
    EXPECT_TRUE(passwords.matches(ServiceOperation::First, "Ключ-42"));
    EXPECT_FALSE(passwords.matches(ServiceOperation::First, "Ключ-42 "));
    EXPECT_FALSE(passwords.matches(ServiceOperation::First, "ключ-42"));
    EXPECT_FALSE(passwords.matches(ServiceOperation::First, "9357"));
    EXPECT_FALSE(passwords.matches(ServiceOperation::Second, "Ключ-42"));
    EXPECT_TRUE(passwords.matches(ServiceOperation::Second, "9614"));
    // Here the password alone selects the operation, which works only while the two operations
    // have different passwords.
    EXPECT_EQ(serviceOperationFor(passwords, "Ключ-42"), ServiceOperation::First);

    // The same password again: a salt of its own.
    ASSERT_EQ(storeServicePassword(ServiceOperation::First, "Ключ-42", file), PasswordStoreResult::Stored);
    // The salt is part of the stored text and of the hash input, so equal passwords give different
    // values. Comparing stored texts cannot tell whether two passwords are the same; matches() has
    // to do it.
    EXPECT_NE(storedValue(file, ServiceOperation::First), value);
    EXPECT_TRUE(passwords.matches(ServiceOperation::First, "Ключ-42"));
}

TEST(ServicePasswords, APasswordThatMayNotBeStoredLeavesTheOldOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_EQ(storeServicePassword(ServiceOperation::Second, "старый", file), PasswordStoreResult::Stored);
    const QString before = storedValue(file, ServiceOperation::Second);
    // Each text breaks a different rule: bad UTF-8, empty, 65 characters, a line feed. The refusal
    // has to come before any write, because the stored value is compared afterwards.
    for (const std::string& text : {std::string("\xFF\xFE"), std::string(), repeated("a", 65), std::string("a\nb")})
        EXPECT_EQ(storeServicePassword(ServiceOperation::Second, text, file), PasswordStoreResult::Refused) << text;
    // The text itself is acceptable here; it is refused because None names no operation to store
    // it under.
    EXPECT_EQ(storeServicePassword(ServiceOperation::None, "годный", file), PasswordStoreResult::Refused);
    // Comparing the stored text shows more than a match with the old password would: hashing that
    // password again would bring a new salt and so a different value. First must have no key
    // either, so nothing refused for None or Second landed there.
    EXPECT_EQ(storedValue(file, ServiceOperation::Second), before);
    EXPECT_FALSE(openSettingsStore(file)->contains(servicePasswordKey(ServiceOperation::First)));
}

// A value of the old form matches its password once more and is then
// replaced by the Argon2id form; a wrong text leaves it as it was.
TEST(ServicePasswords, TheOldFormIsAcceptedOnceAndReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const QString legacy = legacyValue(QByteArray::fromHex("00112233445566778899aabbccddeeff"), "Ключ-42");
    putValue(file, ServiceOperation::First, legacy);
    const SettingsServicePasswords passwords(file);

    // A text that is only the beginning of the password fails, and a failed check must not start
    // the replacement, or a wrong text would end up as the stored password.
    EXPECT_FALSE(passwords.matches(ServiceOperation::First, "Ключ-4"));
    EXPECT_FALSE(passwords.matches(ServiceOperation::First, "9357"));
    EXPECT_EQ(storedValue(file, ServiceOperation::First), legacy);

    // This check also writes: when the text fits the old form, matches() stores it again as
    // Argon2id before the next lines read the file. A caller must expect a successful check to
    // change the settings.
    EXPECT_TRUE(passwords.matches(ServiceOperation::First, "Ключ-42"));
    const QString replaced = storedValue(file, ServiceOperation::First);
    EXPECT_TRUE(replaced.startsWith(QLatin1String("$argon2id$"))) << replaced.toStdString();
    EXPECT_TRUE(passwords.matches(ServiceOperation::First, "Ключ-42"));
    EXPECT_FALSE(passwords.matches(ServiceOperation::First, "Ключ-4"));
    // With the new form in place, neither a right nor a wrong text changes the value, so the
    // replacement happens once and not at each check.
    EXPECT_EQ(storedValue(file, ServiceOperation::First), replaced);
}

TEST(ServicePasswords, AValueOfNoKnownFormMatchesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const SettingsServicePasswords passwords(file);
    // A bare password is not compared as plain text, so "9357" does not match itself. The other
    // forms fail in their own ways: parts that are not hex, an Argon2id header with no salt and
    // digest after it, and the Argon2i variant, which is not accepted in place of Argon2id.
    for (const QString& value : {QStringLiteral("9357"), QStringLiteral("sha256:zz:zz"), QStringLiteral(""),
                                 QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken"),
                                 QStringLiteral("$argon2i$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$AAAA")}) {
        putValue(file, ServiceOperation::First, value);
        EXPECT_FALSE(passwords.matches(ServiceOperation::First, "9357")) << value.toStdString();
        EXPECT_FALSE(passwords.matches(ServiceOperation::First, "")) << value.toStdString();
    }
}

#ifndef _WIN32
// Whatever writes the store, and whatever the umask, its file ends 0600.
TEST(SettingsStoreFile, IsKeptFromOtherUsers)
{
    // Under 022 a plainly created file would be 0644, so 0600 has to come from the store's own
    // code. The mask belongs to the whole process, hence the saved old value.
    const mode_t oldMask = ::umask(022);
    QTemporaryDir dir;
    // The folder Zenod does not exist yet, so the first write has to create it too.
    const QString file = dir.filePath(QStringLiteral("Zenod/settings.ini"));
    // The mask 07777 drops the file type and keeps the set-id and sticky bits beside the nine
    // permission bits, so equality with 0600 covers them all.
    const auto modeOf = [&file] {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        return info.st_mode & 07777;
    };

    ASSERT_EQ(storeServicePassword(ServiceOperation::First, "Ключ-42", file), PasswordStoreResult::Stored);
    EXPECT_EQ(modeOf(), 0600u);
    // Made readable by someone else: the next write of any setting closes it again.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // Neither this writer nor the next one deals with passwords, yet both rewrite the file that
    // holds the hashes, so each must restore the mode itself.
    ASSERT_TRUE(storeWriteSafeguards(WriteSafeguards{}, file));
    EXPECT_EQ(modeOf(), 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
    ASSERT_TRUE(storeRecentProjects(RecentProjects(QStringList{QStringLiteral("/tmp/a.ptm")}), file));
    EXPECT_EQ(modeOf(), 0600u);
    // The hash has survived both writes of other settings.
    EXPECT_TRUE(SettingsServicePasswords(file).matches(ServiceOperation::First, "Ключ-42"));
    ::umask(oldMask);
}

// The old form replaced at its check is a write like any other.
TEST(SettingsStoreFile, TheReplacementOfAnOldDigestKeepsItPrivate)
{
    // This mask lets the group write as well: a plainly created file would be 0664.
    const mode_t oldMask = ::umask(002);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    putValue(file, ServiceOperation::Second, legacyValue("salt", "2468"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
    // The check is the only write after the chmod, so the mode found below can come only from the
    // replacement.
    EXPECT_TRUE(SettingsServicePasswords(file).matches(ServiceOperation::Second, "2468"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ::umask(oldMask);
}
#endif
