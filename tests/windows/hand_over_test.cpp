// The configurator's hand-over on Windows: a second start's path reaches the
// running copy through the named pipe, a damaged or oversized message and a
// silent peer are dropped without harming the next one, and the pipe's
// access list names only this user and the system. Server and clients in
// one process: the clients in a thread of their own, the server on the
// event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "shell/platform/hand_over.h"
#include "shell/platform/hand_over_message.h"

#include <windows.h>
#include <aclapi.h>

// Paths in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zenod {
namespace {

// A pipe of this run alone.
QString testAddress(const char* what)
{
    return QStringLiteral("zenod hand-over test %1 %2").arg(QLatin1String(what)).arg(GetCurrentProcessId());
}

std::wstring pipePath(const QString& address) { return (QStringLiteral("\\\\.\\pipe\\") + address).toStdWString(); }

// Collects what the server is handed while `clients` runs in a thread of its
// own, until `expected` paths came and the clients are done (within a bound).
QStringList handedOverWhile(HandOverServer& server, int expected, const std::function<void()>& clients)
{
    QStringList paths;
    const auto connection =
        QObject::connect(&server, &HandOverServer::handedOver, [&paths](const QString& path) { paths << path; });
    std::atomic<bool> done = false;
    std::thread thread([&] {
        clients();
        done = true;
    });
    // The server is served until the clients end: they may wait for it.
    QDeadlineTimer bound(60'000);
    while ((paths.size() < expected || !done) && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    thread.join();
    QCoreApplication::processEvents();
    QObject::disconnect(connection);
    EXPECT_TRUE(done);
    return paths;
}

// Writes raw bytes to the pipe as a client; true when the pipe was opened.
bool writeRaw(const QString& address, const std::string& bytes)
{
    const std::wstring path = pipePath(address);
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 50 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
        pipe = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            WaitNamedPipeW(path.c_str(), 200);
    }
    if (pipe == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(pipe, bytes.data(), DWORD(bytes.size()), &written, nullptr);   // may be cut off: a dropped peer
    CloseHandle(pipe);
    return true;
}

std::string withLength(std::uint32_t length, const std::string& body)
{
    std::string bytes(HandOverTag);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((length >> shift) & 0xFF);
    return bytes + body;
}

TEST(HandOverPipe, ASecondStartsPathReachesTheRunningCopy)
{
    const QString address = testAddress("paths");
    const QString cyrillic = QStringLiteral("C:/Проекты/перекрёсток №1.ptm");
    {
        HandOverServer server;
        ASSERT_TRUE(server.listen(address));
        HandOverServer squatter;
        EXPECT_FALSE(squatter.listen(address)) << "a name already taken is not shared";

        // One after another: the second finds the pipe busy until the first is read.
        bool first = false, second = false;
        const QStringList paths = handedOverWhile(server, 2, [&] {
            first = handOverToRunningCopy(address, cyrillic);
            second = handOverToRunningCopy(address, QString());
        });
        EXPECT_TRUE(first);
        EXPECT_TRUE(second);
        EXPECT_EQ(paths, (QStringList{cyrillic, QString()})) << "an empty path only brings the window forward";
    }
    EXPECT_FALSE(handOverToRunningCopy(address, cyrillic)) << "nobody listens once the server is gone";
}

TEST(HandOverPipe, DamagedAndOversizedMessagesAreDropped)
{
    const QString address = testAddress("damaged");
    HandOverServer server;
    ASSERT_TRUE(server.listen(address));
    const std::string good = *handOverMessage("C:/a.ptm");
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"oversized", withLength(std::uint32_t(LongestHandedPath + 1), std::string(LongestHandedPath + 1, 'a'))},
        {"another tag", "XNH1" + good.substr(4)},
        {"not UTF-8", withLength(3, "a\xff" "b")},
        {"a cut message", good.substr(0, good.size() - 1)},
        {"nothing at all", ""},
    };
    bool opened = true;
    bool handed = false;
    const QStringList paths = handedOverWhile(server, 1, [&] {
        for (const auto& [name, bytes] : bad)
            opened = writeRaw(address, bytes) && opened;
        handed = handOverToRunningCopy(address, QStringLiteral("C:/b.ptm"));
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(handed);
    EXPECT_EQ(paths, QStringList{QStringLiteral("C:/b.ptm")}) << "only the well-formed message is taken";
}

// A peer that connects and says nothing holds the one pipe only for a while:
// the next start gets through while that peer's handle is still open.
TEST(HandOverPipe, APeerThatSaysNothingIsDropped)
{
    const QString address = testAddress("silent");
    HandOverServer server;
    ASSERT_TRUE(server.listen(address));
    const std::wstring path = pipePath(address);
    HANDLE silent = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(silent, INVALID_HANDLE_VALUE);
    bool handed = false;
    const QStringList paths = handedOverWhile(server, 1, [&] {
        // Each attempt gives up after a few seconds; three outlast the silent peer.
        for (int attempt = 0; attempt < 3 && !handed; ++attempt)
            handed = handOverToRunningCopy(address, QStringLiteral("C:/d.ptm"));
    });
    CloseHandle(silent);
    EXPECT_TRUE(handed);
    EXPECT_EQ(paths, QStringList{QStringLiteral("C:/d.ptm")});
}

// The SID of the user this test runs as.
std::vector<BYTE> currentUser()
{
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const auto* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

TEST(HandOverPipe, OnlyThisUserAndTheSystemMayOpenThePipe)
{
    const QString address = testAddress("access");
    HandOverServer server;
    ASSERT_TRUE(server.listen(address));
    const std::wstring path = pipePath(address);
    HANDLE pipe = CreateFileW(path.c_str(), GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                              &descriptor),
              DWORD(ERROR_SUCCESS));
    CloseHandle(pipe);
    ASSERT_NE(dacl, nullptr) << "no access list lets everyone in";

    const std::vector<BYTE> user = currentUser();
    BYTE system[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize);
    int users = 0, systems = 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &entry));
        const auto* header = static_cast<ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
        if (EqualSid(sid, const_cast<BYTE*>(user.data())))
            ++users;
        else if (EqualSid(sid, system))
            ++systems;
        else
            ADD_FAILURE() << "access allowed to another SID";
    }
    LocalFree(descriptor);
    EXPECT_EQ(users, 1);
    EXPECT_EQ(systems, 1);

    // The peer that only looked is dropped; the next start is served.
    const QStringList paths =
        handedOverWhile(server, 1, [&] { handOverToRunningCopy(address, QStringLiteral("C:/c.ptm")); });
    EXPECT_EQ(paths, QStringList{QStringLiteral("C:/c.ptm")});
}

}  // namespace
}  // namespace zenod

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
