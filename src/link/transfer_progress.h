#pragma once
// The progress of a configuration transfer: the bytes of the images done of
// the total in each stage (backup, write, verify, read), and the time left
// from the rate measured since the stage began.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "link/transport.h"

namespace zenod {

enum class TransferStage { Backup, Write, Verify, Read };

std::string_view transferStageText(TransferStage stage);

struct TransferProgress {
    TransferStage stage = TransferStage::Write;
    std::size_t done = 0;   // never more than total
    std::size_t total = 0;
    // False while a part of the total is still unknown (a read before the
    // size of the step records has arrived): `total` is then what is known.
    bool totalKnown = true;
    // Nothing until a rate has been measured (over a second of the stage at
    // least) and the total is known.
    std::optional<std::chrono::seconds> left;

    int percent() const { return total == 0 ? 100 : static_cast<int>(done * 100 / total); }
};

// "Запись: 1234 из 5678 байт, осталось 0:42"; "Чтение: 1234 байт" while
// the total is not known.
std::string progressLine(const TransferProgress& progress);

// Counts the bytes of one stage.
class ProgressMeter {
public:
    void start(TransferStage stage, std::size_t total, LinkTime now, bool totalKnown = true);
    // The total grows when a size becomes known (the step records of a
    // read); `known` false: more is to come.
    void setTotal(std::size_t total, bool known = true);
    TransferProgress advance(std::size_t bytes, LinkTime now);
    TransferProgress current(LinkTime now) const;

private:
    TransferProgress progress_;
    LinkTime started_{};
};

}  // namespace zenod
