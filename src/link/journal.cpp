#include "journal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "files/file_io.h"

#include "link/link_texts.h"

namespace zenod {

namespace {

constexpr int JournalYearBase = 2000;
constexpr int BoardEvent = 5;
// Events whose time the Controller's clock could not give.
constexpr bool hasUnknownDate(int code) { return code == 2 || code == 4; }
// Events that name no channel or direction.
constexpr bool namesNoChannel(int code) { return code <= 4 || (code >= 8 && code <= 10); }

// "%dd.%mm.%yyyy  %hh:%ii:%ss"; a field beyond its digits is shown whole.
std::string recordDate(std::span<const std::uint8_t, JournalRecordSize> r)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d  %02u:%02u:%02u", unsigned(r[RecordDay]),
                  unsigned(r[RecordMonth]), JournalYearBase + r[RecordYear], unsigned(r[RecordHour]),
                  unsigned(r[RecordMinute]), unsigned(r[RecordSecond]));
    return text;
}

void appendUnit(std::vector<std::uint8_t>& out, std::uint16_t unit)
{
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void appendLine(std::vector<std::uint8_t>& out, std::string_view text)
{
    const std::vector<std::uint8_t> units = utf16LittleEndian(text);
    out.insert(out.end(), units.begin(), units.end());
    appendUnit(out, u'\r');
    appendUnit(out, u'\n');
}

// The length of the UTF-8 sequence that starts with `lead`, 0 when none does.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return lead >= 0xC2 ? 2 : 0;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return lead <= 0xF4 ? 4 : 0;
    return 0;
}

}  // namespace

std::vector<int> journalOrder(int newest)
{
    if (newest < 1 || newest > JournalRecordCount)
        newest = JournalRecordCount;
    std::vector<int> order;
    order.reserve(JournalRecordCount);
    for (int r = newest; r >= 1; --r)
        order.push_back(r);
    for (int r = JournalRecordCount; r > newest; --r)
        order.push_back(r);
    return order;
}

std::string journalEventText(int code)
{
    constexpr int named = static_cast<int>(std::size(JournalEventTexts));
    if (code >= 1 && code <= named)
        return std::string(JournalEventTexts[code - 1]);
    return std::string(JournalOtherEventText) + std::to_string(code);
}

std::optional<JournalRow> journalRow(std::span<const std::uint8_t, JournalRecordSize> record)
{
    const int code = record[RecordEvent];
    if (code < FirstListedEvent || code > LastListedEvent)
        return std::nullopt;
    JournalRow row;
    row.dateTime = hasUnknownDate(code) ? std::string(JournalUnknownDate) : recordDate(record);
    if (code == BoardEvent) {
        row.channel = std::string(JournalBoardLabel);
        row.direction = std::to_string(record[RecordChannel]);
    } else if (!namesNoChannel(code)) {
        row.channel = std::to_string(record[RecordChannel]);
        row.direction = std::to_string(record[RecordDirection]);
    }
    row.event = journalEventText(code);
    return row;
}

std::vector<JournalRow> journalRows(const JournalArea& area, int newest)
{
    std::vector<JournalRow> rows;
    for (int r : journalOrder(newest)) {
        const std::span<const std::uint8_t, JournalRecordSize> record(
            area.data() + static_cast<std::size_t>(r - 1) * JournalRecordSize, JournalRecordSize);
        if (std::optional<JournalRow> row = journalRow(record))
            rows.push_back(std::move(*row));
    }
    return rows;
}

std::vector<std::uint8_t> journalFileBytes(std::span<const JournalRow> rows)
{
    std::vector<std::uint8_t> out;
    appendLine(out, JournalFileHeader);
    appendLine(out, "\n");
    std::size_t written = 0;
    for (const JournalRow& row : rows) {
        if (written == static_cast<std::size_t>(JournalRecordCount))
            break;
        ++written;
        if (row.dateTime.empty())
            continue;
        appendLine(out, row.dateTime + '\t' + row.channel + '\t' + row.direction + "\t\t" + row.event);
    }
    return out;
}

std::filesystem::path withTextExtension(const std::filesystem::path& chosen)
{
    std::string extension = chosen.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".txt")
        return chosen;
    std::filesystem::path named = chosen;
    named += ".txt";
    return named;
}

Message replaceJournalFileQuestion(const std::filesystem::path& file)
{
    return {std::string(ConfirmSaveTitle), shownPath(file.filename()) + std::string(ReplaceFileQuestion),
            MessageIcon::Warning, MessageButtons::YesNo};
}

bool writeJournalFile(const std::filesystem::path& file, std::span<const JournalRow> rows)
{
    const std::vector<std::uint8_t> bytes = journalFileBytes(rows);
    return writeFileAtomically(file, bytes) == FileWriteStatus::Ok;
}

Message cannotWriteJournalMessage(const std::filesystem::path& file)
{
    return {std::string(ErrorTitle), std::string(CannotOpenFileText) + shownPath(file),
            MessageIcon::Error, MessageButtons::Ok};
}

std::vector<std::uint8_t> utf16LittleEndian(std::string_view utf8)
{
    constexpr std::uint16_t Replacement = 0xFFFD;
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = sequenceLength(lead);
        bool valid = length > 0 && i + length <= utf8.size();
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            appendUnit(out, Replacement);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(length);
        if (point >= 0x10000) {
            point -= 0x10000;
            appendUnit(out, static_cast<std::uint16_t>(0xD800 + (point >> 10)));
            appendUnit(out, static_cast<std::uint16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            appendUnit(out, static_cast<std::uint16_t>(point));
        }
    }
    return out;
}

}  // namespace zenod
