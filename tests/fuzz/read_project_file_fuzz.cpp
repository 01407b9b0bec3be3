// Any bytes given to the project reader: it must neither crash nor read out
// of bounds, and whatever it accepts must survive a write and a second read
// unchanged.

#include <cstdint>
#include <cstdlib>

#include "project/project_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zenod::ParsedProject parsed = zenod::parseProject(zenod::ByteView(data, size));
    if (parsed.status != zenod::ParseStatus::Ok)
        return 0;
    const zenod::Bytes written = zenod::serializeProject(parsed.config, parsed.planBytes);
    const zenod::ParsedProject again = zenod::parseProject(written);
    if (again.status != zenod::ParseStatus::Ok || again.truncated || !(again.config == parsed.config) ||
        again.planBytes != parsed.planBytes)
        std::abort();
    return 0;
}
