/*
 * Decides what the editing dialogs may offer, from the kinds and channels stored in a
 * Configuration. A cell click goes through cellVariantFor to a variant and from there through
 * variantCodes to its list of signals. Apart from cellChannelChoices, which refreshes the
 * free-channel list in the Configuration it is given, these functions only read.
 */
#include "edit_values.h"

#include <array>

namespace zenod {

namespace {

// The order within each array is the order of the buttons, so reordering the codes moves the
// buttons.
constexpr std::array<SignalCode, 6> CodesA{SignalRed, SignalYellow, SignalGreen, SignalRedYellow, SignalYellowFlashing,
                                           SignalGreenFlashing};
constexpr std::array<SignalCode, 2> CodesRedGreen{SignalRed, SignalGreen};
constexpr std::array<SignalCode, 3> CodesC{SignalRed, SignalGreen, SignalGreenFlashing};
constexpr std::array<SignalCode, 2> CodesD{SignalRed, SignalDark};
constexpr std::array<SignalCode, 3> CodesE{SignalGreen, SignalGreenFlashing, SignalDark};
constexpr std::array<SignalCode, 3> CodesF{SignalYellow, SignalYellowFlashing, SignalDark};

bool nonEmptyStep(int stepKind) { return stepKind >= StepPhase && stepKind <= StepTvp2; }

}  // namespace

std::optional<CellVariant> cellVariantFor(int directionKind, int stepKind)
{
    if (!nonEmptyStep(stepKind))
        return std::nullopt;
    const bool phase = stepKind == StepPhase;
    switch (directionKind) {
    // A phase offers only red and green; the transitional signals are left to the other step
    // kinds.
    case KindTransport: return phase ? CellVariant::B : CellVariant::A;
    case KindPedestrian: return phase ? CellVariant::B : CellVariant::C;
    case KindSectionRed: return CellVariant::D;
    case KindSectionYellow: return CellVariant::F;
    case KindSectionGreen: return CellVariant::E;
    case KindTramLeft:
    case KindTramStraight:
    case KindTramRight: return CellVariant::G;
    // A ТВП direction can be edited only in steps of its own number: kind 12 in a StepTvp2 step
    // gives no dialog.
    case KindTvp1: return stepKind == StepTvp1 ? std::optional(CellVariant::D) : std::nullopt;
    case KindTvp2: return stepKind == StepTvp2 ? std::optional(CellVariant::D) : std::nullopt;
    default: return std::nullopt;
    }
}

std::span<const SignalCode> variantCodes(CellVariant variant)
{
    switch (variant) {
    case CellVariant::A: return CodesA;
    case CellVariant::B:
    // Variants B and G offer the same two codes but remain separate values for the caller.
    case CellVariant::G: return CodesRedGreen;
    case CellVariant::C: return CodesC;
    case CellVariant::D: return CodesD;
    case CellVariant::E: return CodesE;
    case CellVariant::F: return CodesF;
    }
    return {};
}

std::vector<int> cellChannelChoices(Configuration& config, int d, int c)
{
    std::vector<int> choices;
    if (d < 0 || d >= DirectionCount || c < 0 || c >= CellCount)
        return choices;
    // Read before the recompute below, which may reset this very number to 0.
    const int own = config.directionChannels[d][c];
    if (own > 0)
        choices.push_back(own);
    choices.push_back(0);
    recomputeFreeChannels(config);
    // The marks are sorted highest first, so walking backwards gives ascending order. With own
    // channel 5 and free channels 4, 3, 1 the result is 5, 0, 1, 3, 4.
    for (int i = DirectionCount - 1; i >= 0; --i)
        if (config.directionMarks[i] != 0)
            choices.push_back(config.directionMarks[i]);
    return choices;
}

std::optional<MonitorMode> storedMonitorMode(const Configuration& config, int d, int c)
{
    const int mode = config.directionControl[d][c];
    // MonitorGreyed (3) and larger values end up as no choice.
    if (mode == MonitorOff || mode == MonitorVoltage || mode == MonitorCurrent)
        return static_cast<MonitorMode>(mode);
    return std::nullopt;
}

bool monitorChoiceOffered(int directionKind)
{
    return !isTramKind(directionKind) && directionKind != KindTvp1 && directionKind != KindTvp2;
}

KindChoices kindChoices(const Configuration& config)
{
    KindChoices choices;
    for (const std::uint8_t kind : config.directionKind) {
        if (kind == KindTvp1)
            choices.tvp1 = false;
        if (kind == KindTvp2)
            choices.tvp2 = false;
    }
    return choices;
}

}  // namespace zenod
