#pragma once
// Helpers of the tests run under Windows (or wine): starting a helper
// program and waiting for it, a scratch folder, whole files.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zenod::windows_testing {

// No helper program takes this long; a bound, not a timing.
inline constexpr std::chrono::milliseconds HelperLimit{60'000};

// The path of this test program.
inline std::filesystem::path thisProgram()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// A started process; closed (and ended, if still running) when it goes.
class Process {
public:
    // Starts `program` with `arguments` in `folder` (the current folder when empty).
    Process(const std::filesystem::path& program, const std::wstring& arguments,
            const std::filesystem::path& folder = {})
    {
        std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &startup, &info_) != 0;
    }
    ~Process()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return started_; }

    // The exit code, or nullopt when it has not ended within the limit.
    std::optional<DWORD> waitForExit(std::chrono::milliseconds limit = HelperLimit) const
    {
        if (!started_ || WaitForSingleObject(info_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

}  // namespace zenod::windows_testing
