/*
 * Splits the fields of a Configuration into byte ranges and texts by walking forEachTable and
 * choosing on each field's type at compile time. The ranges point into the Configuration itself,
 * so they are valid only while it lives and writes through them change it, whereas the texts are
 * copied out and back.
 */
#include "configuration_tables.h"

#include <string>

namespace zenod {

namespace {

template <class Byte, class Config>
std::array<TableBytes<Byte>, FixedTableCount> bytesOfTables(Config& config)
{
    std::array<TableBytes<Byte>, FixedTableCount> result{};
    std::size_t next = 0;
    forEachTable(config, [&](const TableDescription& table, auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (!std::is_same_v<Field, std::string>) {
            static_assert(std::is_trivially_copyable_v<Field>);
            // Strings never reach this line, so next stops at the 8 entries that FixedTableCount
            // provides.
            result[next++] = {&table, std::span<Byte>(reinterpret_cast<Byte*>(&field), sizeof(Field))};
        }
    });
    return result;
}

}  // namespace

std::array<TableBytes<std::uint8_t>, FixedTableCount> tableBytes(Configuration& config)
{
    return bytesOfTables<std::uint8_t>(config);
}

std::array<TableBytes<const std::uint8_t>, FixedTableCount> tableBytes(const Configuration& config)
{
    return bytesOfTables<const std::uint8_t>(config);
}

TableTexts tableTexts(const Configuration& config)
{
    TableTexts texts;
    std::size_t next = 0;
    forEachTable(config, [&](const TableDescription&, const auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>)
            texts[next++] = field;
    });
    return texts;
}

void setTableTexts(Configuration& config, const TableTexts& texts)
{
    std::size_t next = 0;
    forEachTable(config, [&](const TableDescription&, auto& field) {
        // Reads the texts in the order tableTexts filled them, so index 0 is tvp1Delay and index 1
        // is tvp2Delay.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>)
            field = texts[next++];
    });
}

}  // namespace zenod
