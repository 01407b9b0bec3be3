#include "single_instance.h"

#include <windows.h>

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

}  // namespace zenod
