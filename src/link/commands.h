#pragma once
// The requests the configurator sends to the Controller and the layout of
// the journal area.

#include <cstdint>

#include "codec/image_files.h"

namespace zenod {

enum CommandCode : std::uint8_t {
    CommandSetClock = 10,          // number 1; second, minute, hour, weekday, day, month, year-2000
    CommandService = 13,           // number 1; operation 1 or 2
    CommandReadClock = 34,         // number 1; data 0 -> the seven clock bytes
    CommandIdentify = 35,          // number 1; data 0 -> model, firmware, compatibility class
    CommandReadJournalBlock = 36,  // number = journal address; data 0 -> 36 journal bytes
    CommandReadJournalHead = 37,   // number 1; data 0 -> index of the newest record
};

// The reply code and data of the Controller's "busy" answer.
inline constexpr std::uint8_t BusyReplyCode = 3;

// Identify reply bytes.
inline constexpr int IdentifyModelByte = 0;
inline constexpr int IdentifyFirmwareByte = 1;
inline constexpr int IdentifyClassByte = 2;
inline constexpr int IdentifyReplyLength = 3;
// The only compatibility class this configurator works with.
inline constexpr std::uint8_t SupportedCompatibilityClass = 2;

inline constexpr int ClockByteCount = 7;  // second, minute, hour, weekday, day, month, year-2000

// The memory regions and their image files, with the write and read codes
// and piece sizes, are the codec's table (ImageRegions in image_files.h).

// The journal area: 200 records of 9 bytes at ReadJournalBlock addresses
// 110000 .. 111799, read 36 bytes at a time.
inline constexpr std::int64_t JournalBaseAddress = 110000;
inline constexpr int JournalRecordCount = 200;
inline constexpr int JournalRecordSize = 9;
inline constexpr int JournalAreaSize = JournalRecordCount * JournalRecordSize;
inline constexpr int JournalBlockSize = 36;

}  // namespace zenod
