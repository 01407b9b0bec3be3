#include "plan_file.h"

#include <algorithm>
#include <bit>
#include <system_error>

#include "files/file_io.h"

namespace zenod {
namespace {

constexpr std::uint8_t Cr = 13;
constexpr std::uint8_t Lf = 10;

// Windows-1251 0x80..0xFF as Unicode code points (0x98, unassigned, as U+0098
// so that any byte comes back).
constexpr std::array<char16_t, 128> Cp1251High{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 text at `at`, which moves past it; a byte
// that starts no valid sequence gives U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(at + k) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void putU32(std::uint8_t* p, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The record fields: offset and a pointer to the member, 32-bit ones.
template <typename T>
struct Field {
    std::size_t offset;
    T PlanFileRecord::*member;
};
constexpr std::array<Field<std::int32_t>, 8> SignedFields{{
    {0, &PlanFileRecord::id},
    {4, &PlanFileRecord::parent},
    {12, &PlanFileRecord::x},
    {16, &PlanFileRecord::y},
    {28, &PlanFileRecord::baseWidth},
    {32, &PlanFileRecord::baseHeight},
    {36, &PlanFileRecord::angle},
    {44, &PlanFileRecord::intensity},
}};
constexpr std::array<Field<std::uint32_t>, 4> UnsignedFields{{
    {8, &PlanFileRecord::surfaceHandle},
    {40, &PlanFileRecord::keyColour},
    {49, &PlanFileRecord::pictureHandle},
    {53, &PlanFileRecord::reserved},
}};
constexpr std::array<Field<float>, 2> FloatFields{{
    {20, &PlanFileRecord::width},
    {24, &PlanFileRecord::height},
}};
constexpr std::size_t HighlightedOffset = 48;
constexpr std::size_t DirectionOffset = 57;

PlanFileRecord readRecord(const std::uint8_t* p)
{
    PlanFileRecord r;
    for (const auto& f : SignedFields)
        r.*f.member = static_cast<std::int32_t>(readU32(p + f.offset));
    for (const auto& f : UnsignedFields)
        r.*f.member = readU32(p + f.offset);
    for (const auto& f : FloatFields)
        r.*f.member = std::bit_cast<float>(readU32(p + f.offset));
    r.highlighted = p[HighlightedOffset];
    r.direction = p[DirectionOffset];
    return r;
}

void writeRecord(const PlanFileRecord& r, std::uint8_t* p)
{
    for (const auto& f : SignedFields)
        putU32(p + f.offset, static_cast<std::uint32_t>(r.*f.member));
    for (const auto& f : UnsignedFields)
        putU32(p + f.offset, r.*f.member);
    for (const auto& f : FloatFields)
        putU32(p + f.offset, std::bit_cast<std::uint32_t>(r.*f.member));
    p[HighlightedOffset] = r.highlighted;
    p[DirectionOffset] = r.direction;
}

// Where the path line of a file without CR LF ends: at its first control
// byte, which no path holds, or one byte before it (the low byte of the
// first record's id, as for the plan object, 1000 = E8 03 00 00), whichever
// leaves whole records after it.
std::size_t unendedLineLength(ByteView bytes)
{
    const auto control = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 32; });
    const std::size_t at = static_cast<std::size_t>(control - bytes.begin());
    if (at == bytes.size())
        return at;
    if ((bytes.size() - at) % PlanRecordSize != 0 && at > 0 && (bytes.size() - at + 1) % PlanRecordSize == 0)
        return at - 1;
    return at;
}

// Shows a restored object at its stored place, size and rotation.
void placeRestored(PlanObjects& plan, const PlanFileRecord& r)
{
    plan.setObjectKeyColour(r.id, WhiteKeyColour);
    plan.setObjectPosition(r.id, r.x, r.y);
    if (const PlanObject* o = plan.find(r.id)) {
        PlanObject& object = const_cast<PlanObject&>(*o);
        object.width = r.width;
        object.height = r.height;
    }
    plan.rotateObject(r.id, r.angle);
}

bool freeOwnId(const PlanObjects& plan, std::int32_t id)
{
    return id >= 1 && id < CursorObjectId && plan.find(id) == nullptr;
}

}  // namespace

std::string utf8FromWindows1251(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b < 0x80 ? char32_t{b} : char32_t{Cp1251High[b - 0x80]});
    }
    return out;
}

std::string windows1251FromUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const auto it = std::find(Cp1251High.begin(), Cp1251High.end(), static_cast<char16_t>(c));
        out += c <= 0xFFFF && it != Cp1251High.end()
                   ? static_cast<char>(0x80 + (it - Cp1251High.begin()))
                   : '?';
    }
    return out;
}

PlanFileReading parsePlanFile(ByteView bytes)
{
    PlanFileReading reading;
    std::size_t lineEnd = 0;
    std::size_t recordsStart = 0;
    const auto lf = std::find(bytes.begin(), bytes.end(), Lf);
    const auto cr = std::find(bytes.begin(), bytes.end(), Cr);
    const auto first = std::min(lf, cr);
    const std::size_t control = unendedLineLength(bytes);
    if (first != bytes.end() && static_cast<std::size_t>(first - bytes.begin()) <= control) {
        lineEnd = static_cast<std::size_t>(first - bytes.begin());
        const bool crLf = *first == Cr && first + 1 != bytes.end() && first[1] == Lf;
        recordsStart = lineEnd + (crLf ? 2 : 1);
        reading.damage.pathLineUnended = !crLf;
    } else {
        lineEnd = recordsStart = control;
        reading.damage.pathLineUnended = true;
    }
    reading.contents.pathLine.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lineEnd));
    const std::size_t count = (bytes.size() - recordsStart) / PlanRecordSize;
    reading.damage.recordCutShort = (bytes.size() - recordsStart) % PlanRecordSize != 0;
    reading.contents.records.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        reading.contents.records.push_back(readRecord(bytes.data() + recordsStart + k * PlanRecordSize));
    return reading;
}

Bytes serializePlanFile(const PlanFileContents& contents)
{
    Bytes out(contents.pathLine.begin(), contents.pathLine.end());
    out.push_back(Cr);
    out.push_back(Lf);
    const std::size_t start = out.size();
    out.resize(start + contents.records.size() * PlanRecordSize);
    for (std::size_t k = 0; k < contents.records.size(); ++k)
        writeRecord(contents.records[k], out.data() + start + k * PlanRecordSize);
    return out;
}

PlanFileContents planFileContents(const PlanObjects& plan)
{
    PlanFileContents contents;
    contents.pathLine = windows1251FromUtf8(plan.planPicturePath().empty() ? std::string{}
                                                                           : utf8Of(plan.planPicturePath()));
    for (const PlanObject& o : plan.objects()) {
        PlanFileRecord r;
        r.id = o.id;
        r.parent = o.parent;
        r.x = o.x;
        r.y = o.y;
        r.width = o.width;
        r.height = o.height;
        r.baseWidth = o.baseWidth;
        r.baseHeight = o.baseHeight;
        r.angle = o.angle;
        r.keyColour = o.keyColour;
        r.intensity = o.intensity;
        r.highlighted = o.highlighted;
        r.reserved = o.reserved;
        r.direction = o.direction;
        contents.records.push_back(r);
    }
    return contents;
}

Bytes planFileBytes(const PlanObjects& plan)
{
    return serializePlanFile(planFileContents(plan));
}

std::string planPictureFileName(std::string_view pathLine)
{
    const std::size_t slash = pathLine.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? pathLine : pathLine.substr(slash + 1));
}

PlanRestore restorePlan(PlanObjects& plan, const PlanFileContents& contents, const DirectionKinds& kinds,
                        const std::filesystem::path& programDir)
{
    PlanRestore result;
    const std::string name = planPictureFileName(contents.pathLine);
    if (!name.empty())
        result.picturePath = programDir / PlanPictureFolder / pathFromUtf8(utf8FromWindows1251(name));
    plan.setPlanPicturePath(result.picturePath);

    for (const PlanFileRecord& r : contents.records) {
        if (r.id == PlanObjectId || r.id == CursorObjectId)
            continue;
        if (r.direction > 0) {
            const int kind = r.direction <= DirectionCount ? kinds[r.direction - 1u] : -1;
            const std::optional<HeadLook> look = headLook(kind);
            if (!look || !freeOwnId(plan, r.id)) {
                ++result.recordsSkipped;
                continue;
            }
            plan.createObject(r.id, HeadSide, HeadSide);
            plan.setObjectPicture(r.id, ObjectPicture::ofHead(look->firstPicture));
            plan.setObjectDirection(r.id, r.direction);
            placeRestored(plan, r);
            ++result.headsRestored;
        } else if (r.parent > 0) {
            const std::uint8_t n = plan.objectDirection(r.parent);
            if (n < 1 || n > DirectionCount || !freeOwnId(plan, r.id)) {
                ++result.recordsSkipped;
                continue;
            }
            plan.createLabel(r.id, r.parent, LabelWidth, LabelHeight, labelText(kinds, n - 1));
            placeRestored(plan, r);
            ++result.labelsRestored;
        } else {
            ++result.recordsSkipped;
        }
    }
    return result;
}

PlanRestore restorePlan(PlanObjects& plan, ByteView planFile, const DirectionKinds& kinds,
                        const std::filesystem::path& programDir)
{
    return restorePlan(plan, parsePlanFile(planFile).contents, kinds, programDir);
}

namespace {

bool nonEmptyFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 && !error;
}

const BundledPlanPicture* bundledNamed(std::span<const BundledPlanPicture> bundled, std::string_view name)
{
    const auto it = std::find_if(bundled.begin(), bundled.end(),
                                 [name](const BundledPlanPicture& p) { return p.name == name && !p.bytes.empty(); });
    return it == bundled.end() ? nullptr : &*it;
}

bool install(const std::filesystem::path& folder, const BundledPlanPicture& picture)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return writeFileAtomically(folder / pathFromUtf8(picture.name), picture.bytes) == FileWriteStatus::Ok;
}

}  // namespace

PlanPictureLocation findPlanPicture(const std::filesystem::path& programDir, std::string_view fileName,
                                    std::span<const BundledPlanPicture> bundled)
{
    if (fileName.empty())
        return {};
    const std::filesystem::path folder = programDir / PlanPictureFolder;
    const std::filesystem::path path = folder / pathFromUtf8(fileName);
    if (nonEmptyFile(path))
        return {path, {}};
    const BundledPlanPicture* picture = bundledNamed(bundled, fileName);
    if (!picture)
        return {};
    if (install(folder, *picture) && nonEmptyFile(path))
        return {path, {}};
    return {{}, picture->bytes};
}

int installBundledPlanPictures(const std::filesystem::path& programDir,
                               std::span<const BundledPlanPicture> bundled)
{
    const std::filesystem::path folder = programDir / PlanPictureFolder;
    int written = 0;
    for (const BundledPlanPicture& picture : bundled) {
        std::error_code error;
        if (picture.bytes.empty() || std::filesystem::exists(folder / pathFromUtf8(picture.name), error))
            continue;
        if (install(folder, picture))
            ++written;
    }
    return written;
}

}  // namespace zenod
