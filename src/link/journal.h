#pragma once
// The Controller's journal: the order its 200 records are listed in, the row
// each record becomes in the JournalList, and the text file "Сохранить в
// файл" writes. Pure functions over bytes; controller_commands.h reads the
// journal area over the link.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/commands.h"
#include "model/prompter.h"

namespace zenod {

using JournalArea = std::array<std::uint8_t, JournalAreaSize>;

// The bytes of one record (second, minute, hour, day, month, year-2000,
// event code, channel or board, direction).
enum JournalRecordByte : int {
    RecordSecond = 0,
    RecordMinute,
    RecordHour,
    RecordDay,
    RecordMonth,
    RecordYear,
    RecordEvent,
    RecordChannel,
    RecordDirection,
};

inline constexpr int FirstListedEvent = 1;
inline constexpr int LastListedEvent = 19;

// One row of the JournalList, its four columns in UTF-8.
struct JournalRow {
    std::string dateTime;   // "Время,дата"
    std::string channel;    // "Канал"
    std::string direction;  // "Направление"
    std::string event;      // "Событие"
    bool operator==(const JournalRow&) const = default;
};

// The record numbers (1 .. 200) newest first: from `newest` down to 1, then
// from 200 down to newest + 1. A newest index of 0 or above 200 names no
// record: then 200 down to 1.
std::vector<int> journalOrder(int newest);

// The "Событие" text of an event code that is listed (1 .. 19).
std::string journalEventText(int code);

// The row of one record, or nothing when its event code is not listed.
std::optional<JournalRow> journalRow(std::span<const std::uint8_t, JournalRecordSize> record);

// Every listed record of the area, newest first.
std::vector<JournalRow> journalRows(const JournalArea& area, int newest);

// The journal text file: the header line, the line holding a single LF, then
// one line a row ("date\tchannel\tdirection\t\tevent"), every line ended by
// CR LF, as UTF-16 little-endian without byte-order mark. Rows whose first
// column is empty are left out, and at most JournalRecordCount rows are
// written.
std::vector<std::uint8_t> journalFileBytes(std::span<const JournalRow> rows);

// The name a journal is saved under: ".txt" appended unless the extension,
// lower-cased, already is "txt".
std::filesystem::path withTextExtension(const std::filesystem::path& chosen);
// "<name> уже существует.\nЗаменить?" (title "Подтвердить сохранение",
// warning icon, Yes and No) for a file that exists.
Message replaceJournalFileQuestion(const std::filesystem::path& file);
// Writes the journal text file of `rows` (replacing the file as a whole).
// False when it could not be written.
bool writeJournalFile(const std::filesystem::path& file, std::span<const JournalRow> rows);
// "Выполнить команду не удалось!!!\nНевозможно открыть файл <path>".
Message cannotWriteJournalMessage(const std::filesystem::path& file);

// UTF-8 to UTF-16 little-endian bytes (an invalid sequence becomes U+FFFD).
std::vector<std::uint8_t> utf16LittleEndian(std::string_view utf8);

}  // namespace zenod
