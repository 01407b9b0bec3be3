// The single-instance guard on Windows: a named mutex held across processes.
// The other process is this test program started again with
// --hold-instance NAME: it takes the guard, signals NAME-ready, waits for
// NAME-release and ends (exit code 0), or ends with 3 when the guard is taken.

#include <gtest/gtest.h>

#include <string>

#include "shell/platform/single_instance.h"
#include "windows_testing.h"

namespace zenod {
namespace {

using windows_testing::HelperLimit;
using windows_testing::Process;
using windows_testing::thisProgram;

constexpr DWORD HeldElsewhere = 3;

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A manual-reset event shared by name with the other process.
struct NamedEvent {
    HANDLE handle;
    explicit NamedEvent(const std::string& name) : handle(CreateEventW(nullptr, TRUE, FALSE, wide(name).c_str())) {}
    ~NamedEvent() { CloseHandle(handle); }
};

std::string uniqueName(const char* what)
{
    return std::string("Zenod test ") + what + " " + std::to_string(GetCurrentProcessId());
}

TEST(SingleInstanceWindows, SecondGuardInThisProcessIsRefusedUntilTheFirstGoes)
{
    const std::string name = uniqueName("in-process");
    auto first = SingleInstanceGuard::acquire(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SingleInstanceGuard::acquire(name), nullptr);
    EXPECT_NE(SingleInstanceGuard::acquire(name + " other"), nullptr);
    first.reset();
    EXPECT_NE(SingleInstanceGuard::acquire(name), nullptr);
}

TEST(SingleInstanceWindows, AnotherProcessIsRefusedWhileThisOneHoldsTheGuard)
{
    const std::string name = uniqueName("held here");
    auto held = SingleInstanceGuard::acquire(name);
    ASSERT_NE(held, nullptr);
    Process second(thisProgram(), L"--hold-instance \"" + wide(name) + L"\"");
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitForExit(), HeldElsewhere);

    held.reset();
    NamedEvent release(name + "-release");
    SetEvent(release.handle);
    Process third(thisProgram(), L"--hold-instance \"" + wide(name) + L"\"");
    EXPECT_EQ(third.waitForExit(), 0u);
}

TEST(SingleInstanceWindows, TheGuardOfAnotherProcessGoesWhenThatProcessEnds)
{
    const std::string name = uniqueName("held there");
    NamedEvent ready(name + "-ready"), release(name + "-release");
    Process other(thisProgram(), L"--hold-instance \"" + wide(name) + L"\"");
    ASSERT_TRUE(other.started());
    ASSERT_EQ(WaitForSingleObject(ready.handle, static_cast<DWORD>(HelperLimit.count())), WAIT_OBJECT_0);

    EXPECT_EQ(SingleInstanceGuard::acquire(name), nullptr);
    SetEvent(release.handle);
    EXPECT_EQ(other.waitForExit(), 0u);
    EXPECT_NE(SingleInstanceGuard::acquire(name), nullptr);
}

}  // namespace

// The other process's part (called from main).
int holdInstance(const std::string& name)
{
    auto guard = SingleInstanceGuard::acquire(name);
    if (!guard)
        return static_cast<int>(HeldElsewhere);
    NamedEvent ready(name + "-ready"), release(name + "-release");
    SetEvent(ready.handle);
    WaitForSingleObject(release.handle, static_cast<DWORD>(HelperLimit.count()));
    return 0;
}

}  // namespace zenod
