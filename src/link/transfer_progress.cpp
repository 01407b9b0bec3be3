/*
 * Counts the bytes of one transfer stage, estimates the time left and formats the progress line.
 * start() resets the count and the clock, and advance() adds bytes. The estimate is worked out
 * afresh in the copy that current() returns and is never kept in the meter.
 */
#include "transfer_progress.h"

#include <algorithm>
#include <cstdio>

#include "link/link_texts.h"

namespace zenod {

namespace {
constexpr std::chrono::duration<double> RateMeasuredAfter{1.0};
}  // namespace

std::string_view transferStageText(TransferStage stage)
{
    switch (stage) {
    case TransferStage::Backup: return ProgressBackupText;
    case TransferStage::Write: return ProgressWriteText;
    case TransferStage::Verify: return ProgressVerifyText;
    case TransferStage::Read: return ProgressReadText;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string progressLine(const TransferProgress& progress)
{
    std::string line = std::string(transferStageText(progress.stage)) + ": " + std::to_string(progress.done);
    if (progress.totalKnown)
        line += std::string(ProgressOfText) + std::to_string(progress.total);
    line += ProgressBytesText;
    if (progress.left) {
        char clock[48];  // room for any two long long values
        const auto seconds = progress.left->count();
        // Minutes are not carried into hours: 102 seconds show as 1:42, 3700 as 61:40.
        std::snprintf(clock, sizeof clock, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
        line += std::string(ProgressLeftText) + clock;
    }
    return line;
}

void ProgressMeter::start(TransferStage stage, std::size_t total, LinkTime now, bool totalKnown)
{
    progress_ = {stage, 0, total, totalKnown, std::nullopt};
    started_ = now;
}

void ProgressMeter::setTotal(std::size_t total, bool known)
{
    // The total may not fall below what is done: current() subtracts the two as unsigned numbers,
    // and the difference would wrap to a huge time left.
    progress_.total = std::max(total, progress_.done);
    progress_.totalKnown = known;
}

TransferProgress ProgressMeter::advance(std::size_t bytes, LinkTime now)
{
    // Surplus bytes are cut off at the total, which keeps the same subtraction from wrapping.
    progress_.done = std::min(progress_.total, progress_.done + bytes);
    return current(now);
}

TransferProgress ProgressMeter::current(LinkTime now) const
{
    TransferProgress progress = progress_;
    const auto elapsed = std::chrono::duration<double>(now - started_).count();
    // A rate taken over the first few frames says little (one quick reply
    // made it look as if nothing were left): none is shown before a second.
    if (progress.totalKnown && progress.done > 0 && elapsed >= RateMeasuredAfter.count()) {
        const double rate = static_cast<double>(progress.done) / elapsed;
        // Adding 0.5 rounds to the nearest second. With 1000 of 5000 bytes done in 4 seconds, the
        // rate is 250 and 4000 / 250 gives 16 seconds left.
        progress.left = std::chrono::seconds(
            static_cast<long long>(static_cast<double>(progress.total - progress.done) / rate + 0.5));
    }
    return progress;
}

}  // namespace zenod
