#include "single_instance.h"
#include "hand_over_message.h"

#include <windows.h>
#include <lmcons.h>

namespace zenod {
namespace {

class MutexGuard : public SingleInstanceGuard {
public:
    explicit MutexGuard(HANDLE handle) : handle_(handle) {}
    ~MutexGuard() override
    {
        if (handle_)
            CloseHandle(handle_);
    }

private:
    HANDLE handle_;
};

}  // namespace

std::unique_ptr<SingleInstanceGuard> SingleInstanceGuard::acquire(const std::string& name)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide.data(), length);
    HANDLE handle = CreateMutexW(nullptr, TRUE, wide.c_str());
    if (handle && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return nullptr;
    }
    return std::make_unique<MutexGuard>(handle);
}

// A pipe name is seen by every session of the machine: the user's name keeps
// two users' copies apart (the pipe's access list keeps others out).
std::string handOverAddress(const std::string& name)
{
    wchar_t user[UNLEN + 1] = {};
    DWORD size = UNLEN + 1;
    if (!GetUserNameW(user, &size))
        return name;
    const int length = WideCharToMultiByte(CP_UTF8, 0, user, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, user, -1, utf8.data(), length, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return name + " " + utf8;
}

}  // namespace zenod
