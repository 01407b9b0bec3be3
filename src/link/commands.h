#pragma once
// The requests the configurator sends to the Controller, the pairing of the
// memory regions with the image files, and the layout of the journal area.

#include <array>
#include <cstdint>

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

// One Controller memory region: the image file copied into it, the code that
// writes it (1-based byte offsets, at most 41 bytes a frame) and the code that
// reads it back (40 bytes a reply).
struct ImageRegion {
    const char* fileName;
    std::uint8_t writeCode;  // WriteRegion
    std::uint8_t readCode;   // ReadRegion
};

// In ascending order of the write codes.
inline constexpr std::array<ImageRegion, 10> ImageRegions{{
    {"decod_Ee_nprog.snt", 1, 20},
    {"decod_Erkanal.snt", 2, 21},
    {"decod_Ee_obcolnap.snt", 3, 22},
    {"decod_Ertvp.snt", 4, 23},
    {"decod_Ersosttvp.snt", 5, 24},
    {"decod_Eemaskonf.snt", 6, 25},
    {"decod_Ee_napavima.snt", 7, 32},
    {"decod_programmosn.snt", 8, 33},
    {"decod_Ee_bud.snt", 11, 30},
    {"decod_Ee_nacprogppz.snt", 12, 31},
}};

inline constexpr int MaxWriteRegionBytes = 41;
inline constexpr int ReadRegionBytes = 40;

// The journal area: 200 records of 9 bytes at ReadJournalBlock addresses
// 110000 .. 111799, read 36 bytes at a time.
inline constexpr std::int64_t JournalBaseAddress = 110000;
inline constexpr int JournalRecordCount = 200;
inline constexpr int JournalRecordSize = 9;
inline constexpr int JournalAreaSize = JournalRecordCount * JournalRecordSize;
inline constexpr int JournalBlockSize = 36;

}  // namespace zenod
