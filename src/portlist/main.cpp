// zenod-portlist: writes the serial ports present to "listport.txt" in the
// working directory and ends. No window, no question, no arguments.
//
// Exit status: 0 when the list was written or the file could not be created
// (nothing is written then, silently), 1 when the devices could not be had.

#include <filesystem>
#include <system_error>

#include "portlist/port_list.h"

int main()
{
    using namespace zenod::portlist;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const RunResult result = runPortList(*systemDeviceSource(), systemListingRules(), error ? "." : folder);
    return result == RunResult::NoDeviceSet ? 1 : 0;
}
