// Any bytes given to the project reader: it must neither crash nor read out
// of bounds, and whatever it accepts must survive a write and a second read
// unchanged. Everything happens in memory, in buffers kept from run to run.

#include <cstdint>
#include <cstdlib>

#include "project/project_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zenod::ParsedProject parsed;
    static zenod::ParsedProject again;
    static zenod::Bytes written;
    zenod::parseProject(zenod::ByteView(data, size), parsed);
    if (parsed.status != zenod::ParseStatus::Ok)
        return 0;
    zenod::serializeProject(parsed.config, parsed.planBytes, written);
    zenod::parseProject(written, again);
    if (again.status != zenod::ParseStatus::Ok || again.truncated || !(again.config == parsed.config) ||
        again.planBytes != parsed.planBytes)
        std::abort();
    return 0;
}
