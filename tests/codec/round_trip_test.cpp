// Compiling a Configuration and decoding the images gives it back except for
// exactly the losses the images cannot avoid.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

constexpr std::uint8_t R = SignalRed, G = SignalGreen, D = SignalDark, U = SignalUnset;

// The codes each kind can show in the images (kinds 1..6).
std::vector<std::uint8_t> showable(int kind)
{
    switch (kind) {
    case KindTransport: return {1, 2, 3, 4, 5, 6};
    case KindPedestrian: return {1, 3, 5};
    case KindSectionRed: return {1};
    case KindSectionYellow: return {2, 4};
    case KindSectionGreen: return {3, 5};
    default: return {};
    }
}

bool contains(const std::vector<std::uint8_t>& codes, std::uint8_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    std::uint8_t byte(int lo, int hi) { return static_cast<std::uint8_t>(pick(lo, hi)); }

    Configuration configuration()
    {
        Configuration c = Configuration::startValues();
        c.channelCount = byte(1, 8) * 8;
        directions(c);
        for (int p = 0; p < ProgramCount; ++p)
            program(c, p);
        calendar(c);
        c.tvp1Delay = std::to_string(pick(0, 255));
        c.tvp2Delay = std::to_string(pick(0, 255));
        for (auto& mark : c.directionMarks)
            mark = byte(0, 255);
        return c;
    }

private:
    void directions(Configuration& c)
    {
        const int target = pick(1, DirectionCount);
        bool tvp1 = false, tvp2 = false;
        for (int d = 0; d < target;) {
            const int r = pick(0, 11);
            if (r == 5 && d + 3 <= target) {
                const std::uint8_t lower = byte(1, 64);
                for (int k = 0; k < 3; ++k) {
                    c.directionKind[d + k] = static_cast<std::uint8_t>(KindTramLeft + k);
                    c.directionChannels[d + k][CellTramUpperLeft + k] = byte(1, 64);
                    c.directionChannels[d + k][CellTramLower] = lower;
                    control(c, d + k);
                }
                d += 3;
                continue;
            }
            int kind = std::array<int, 5>{KindTransport, KindPedestrian, KindSectionRed, KindSectionYellow,
                                          KindSectionGreen}[static_cast<std::size_t>(pick(0, 4))];
            if (r == 6)
                kind = KindTramSignal;
            else if (r == 7 && !tvp1 && d > 0)
                kind = KindTvp1, tvp1 = true;
            else if (r == 8 && !tvp2 && d > 0)
                kind = KindTvp2, tvp2 = true;
            c.directionKind[d] = static_cast<std::uint8_t>(kind);
            for (int cell = 0; cell < CellCount; ++cell)
                if (usesCell(kind, cell))
                    c.directionChannels[d][cell] = chance(10) ? 0 : byte(1, 64);
            control(c, d);
            ++d;
        }
    }

    void control(Configuration& c, int d)
    {
        for (auto& mode : c.directionControl[d])
            mode = byte(0, 2);
    }

    std::uint8_t signalFor(int kind)
    {
        if (chance(3))
            return chance(50) ? U : byte(7, 255);
        switch (kind) {
        case KindTvp1:
        case KindTvp2: return std::array<std::uint8_t, 3>{R, D, SignalLocked}[static_cast<std::size_t>(pick(0, 2))];
        case KindTramSignal: return byte(0, 9);
        default: {
            const auto codes = showable(kind);
            return chance(10) ? D : codes[static_cast<std::size_t>(pick(0, static_cast<int>(codes.size()) - 1))];
        }
        }
    }

    void tramGroupSignals(Configuration& c, int p, int s, int first)
    {
        const int mode = pick(0, 3);
        for (int k = 0; k < 3; ++k) {
            std::uint8_t& signal = c.stepSignals[p][s][first + k];
            if (mode == 0)
                signal = chance(50) ? R : G;  // every direction open or closed
            else if (mode == 1)
                signal = D;                   // the whole group dark
            else if (mode == 2)
                signal = chance(50) ? R : D;  // closed and dark mixed
            else
                signal = chance(50) ? G : D;  // open and dark mixed
        }
    }

    void stepSignals(Configuration& c, int p, int s)
    {
        for (int d = 0; d < DirectionCount; ++d) {
            const int kind = c.directionKind[d];
            if (kind == KindTramLeft)
                tramGroupSignals(c, p, s, d);
            else if (!isTramKind(kind) && kind != KindNone)
                c.stepSignals[p][s][d] = signalFor(kind);
        }
    }

    void program(Configuration& c, int p)
    {
        const int length = chance(5) ? StepCount : pick(0, 12);
        for (int s = 0; s < StepCount; ++s) {
            auto& step = c.stepTable[p][s];
            if (s < length) {
                step = {pick(StepPhase, StepTvp2), pick(0, 255), pick(1, 255), pick(0, 1000), pick(0, 9)};
                stepSignals(c, p, s);
            } else if (s > 0 && s > length && s < length + 4) {
                // Left-overs after the program's end: never compiled.
                step = {pick(StepPhase, StepTvp2), pick(0, 255), pick(1, 255), 0, 0};
                stepSignals(c, p, s);
            }
        }
    }

    void calendar(Configuration& c)
    {
        for (auto& day : c.calendar) {
            const int count = chance(5) ? SlotCount : pick(0, 3);
            for (int slot = 0; slot < count; ++slot) {
                const int time = slot * 59 + pick(0, 58);  // ascending, below 24 h
                day[slot] = {static_cast<std::uint8_t>(time % 60), static_cast<std::uint8_t>(time / 60), byte(1, 16)};
            }
        }
    }

    std::mt19937 rng_;
};

int programLength(const Configuration& c, int p)
{
    for (int s = 0; s < StepCount; ++s) {
        const auto kind = c.stepTable[p][s][FieldKind];
        if (kind < StepPhase || kind > StepTvp2)
            return s;
    }
    return StepCount;
}

// A TramGroup comes back as open/closed per direction when one of them is
// open or all are closed; closed ones in a partly open group, and dark ones
// next to an open one, come back closed; otherwise all three are dark.
std::array<std::uint8_t, 3> tramGroupAfterRoundTrip(const std::uint8_t* signals)
{
    const bool anyOpen = signals[0] == G || signals[1] == G || signals[2] == G;
    const bool allClosed = signals[0] == R && signals[1] == R && signals[2] == R;
    if (allClosed)
        return {R, R, R};
    if (!anyOpen)
        return {D, D, D};
    std::array<std::uint8_t, 3> result{};
    for (int k = 0; k < 3; ++k)
        result[k] = signals[k] == G ? G : R;
    return result;
}

std::uint8_t signalAfterRoundTrip(int kind, std::uint8_t signal)
{
    if (kind == KindTvp1 || kind == KindTvp2)
        return signal == R ? R : D;
    return contains(showable(kind), signal) ? signal : D;  // Unset and codes the kind cannot show
}

void expectStep(const Configuration& c, int p, int s, Configuration& e)
{
    const auto& row = c.stepTable[p][s];
    e.stepTable[p][s] = {row[FieldKind], row[FieldTmin] & 0xFF, row[FieldTmain] & 0xFF, 0, 0};
    for (int d = 0; d < DirectionCount; ++d) {
        const int kind = c.directionKind[d];
        if (kind == KindTramLeft) {
            const auto group = tramGroupAfterRoundTrip(&c.stepSignals[p][s][d]);
            for (int k = 0; k < 3; ++k)
                e.stepSignals[p][s][d + k] = group[k];
        } else if (!isTramKind(kind)) {
            e.stepSignals[p][s][d] = kind == KindNone ? U : signalAfterRoundTrip(kind, c.stepSignals[p][s][d]);
        }
    }
}

void expectPrograms(const Configuration& c, Configuration& e)
{
    for (int p = 0; p < ProgramCount; ++p) {
        const int length = programLength(c, p);
        for (int s = 0; s < StepCount; ++s) {
            e.stepTable[p][s] = {};
            e.stepSignals[p][s].fill(U);
            if (s < length)
                expectStep(c, p, s, e);
        }
        if (length == 0) {
            // The empty program's record: its times, and the ТВП lamps dark.
            e.stepTable[p][0] = {StepEmpty, c.stepTable[p][0][FieldTmin] & 0xFF, 0, 0, 0};
            for (int d = 0; d < DirectionCount; ++d)
                if (c.directionKind[d] == KindTvp1 || c.directionKind[d] == KindTvp2)
                    e.stepSignals[p][0][d] = D;
        }
    }
}

// The channels of the cells each kind's lamps come back in: a channel in
// cells 3..5 of a kind 1..6 direction replaces the one in cells 0..2 and
// leaves its cell.
void expectChannels(const Configuration& c, Configuration& e)
{
    for (int d = 0; d < DirectionCount; ++d) {
        const auto& in = c.directionChannels[d];
        auto& out = e.directionChannels[d];
        const int kind = c.directionKind[d];
        out = {};
        if (kind >= KindTransport && kind <= KindSectionGreen) {
            for (int code = 0; code < 3; ++code)
                out[code] = in[code + 3] != 0 ? in[code + 3] : in[code];
        } else if (isTramKind(kind)) {
            for (int code = 0; code < 3; ++code)
                out[code + 3] = in[code + 3] != 0 ? in[code + 3] : in[code];
            out[CellTramLower] = in[CellTramLower];
        } else if (kind == KindTvp1 || kind == KindTvp2) {
            out[CellGreen] = in[CellGreen];
        }
    }
}

Configuration expectedAfterRoundTrip(const Configuration& c)
{
    Configuration e = c;
    e.directionMarks = {};
    for (auto& cells : e.directionControl)
        for (int cell = CellTramUpperLeft; cell < CellCount; ++cell)
            cells[cell] = MonitorOff;
    expectChannels(c, e);
    expectPrograms(c, e);
    return e;
}

void expectSame(const Configuration& actual, const Configuration& expected)
{
    EXPECT_EQ(actual.channelCount, expected.channelCount);
    EXPECT_EQ(actual.directionKind, expected.directionKind);
    EXPECT_EQ(actual.directionChannels, expected.directionChannels);
    EXPECT_EQ(actual.directionControl, expected.directionControl);
    EXPECT_EQ(actual.directionMarks, expected.directionMarks);
    EXPECT_EQ(actual.calendar, expected.calendar);
    EXPECT_EQ(actual.tvp1Delay, expected.tvp1Delay);
    EXPECT_EQ(actual.tvp2Delay, expected.tvp2Delay);
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            ASSERT_EQ(actual.stepTable[p][s], expected.stepTable[p][s]) << "program " << p << " step " << s;
            ASSERT_EQ(actual.stepSignals[p][s], expected.stepSignals[p][s]) << "program " << p << " step " << s;
        }
    EXPECT_TRUE(actual == expected);
}

}  // namespace

TEST(RoundTrip, VariedConfigurationsLoseExactlyWhatTheImagesCannotHold)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Configuration original = Generator(seed).configuration();
        const auto images = encodeImages(original);
        expectSame(decodeImageSet(images.files), expectedAfterRoundTrip(original));
    }
}

TEST(RoundTrip, ThroughTheFilesOfAFolder)
{
    TempFolder folder("roundtrip");
    for (unsigned seed = 100; seed < 104; ++seed) {
        SCOPED_TRACE(seed);
        const Configuration original = Generator(seed).configuration();
        const CompileResult result = compileImages(original, folder.path());
        ASSERT_TRUE(result.unwrittenFiles.empty());
        expectSame(decodeImages(folder.path()), expectedAfterRoundTrip(original));
    }
}

TEST(RoundTrip, EachStatedLoss)
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {1, 2, 3, 4, 0, 0, 0};  // cell 3 takes lamp code 0 from cell 0
    c.directionControl[0] = {1, 2, 0, 1, 2, 1, 2};
    c.directionKind[1] = KindPedestrian;
    c.directionChannels[1] = {5, 9, 6, 0, 0, 0, 0};  // yellow channel of a pedestrian comes back
    for (int k = 0; k < 3; ++k) {
        c.directionKind[2 + k] = static_cast<std::uint8_t>(KindTramLeft + k);
        c.directionChannels[2 + k][CellTramUpperLeft + k] = static_cast<std::uint8_t>(20 + k);
        c.directionChannels[2 + k][CellTramLower] = 23;
    }
    c.directionKind[5] = KindTvp1;
    c.directionChannels[5][CellGreen] = 30;
    c.directionMarks.fill(5);
    c.tvp1Delay = "200";
    setStep(c, 3, 0, StepPhase, 300, 10);
    c.stepTable[3][0][FieldElapsed] = 10;
    c.stepTable[3][0][FieldPhaseNumber] = 1;
    c.stepSignals[3][0] = {U, SignalRedYellow, R, D, D, SignalLocked};
    setStep(c, 3, 2, StepPhase, 5, 5);  // after a gap
    c.stepSignals[3][2][0] = G;

    const Configuration d = decodeImageSet(encodeImages(c).files);
    EXPECT_EQ(d.directionChannels[0], (std::array<std::uint8_t, 7>{4, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(d.directionChannels[1], (std::array<std::uint8_t, 7>{5, 9, 6, 0, 0, 0, 0}));
    EXPECT_EQ(d.directionChannels[2], (std::array<std::uint8_t, 7>{0, 0, 0, 20, 0, 0, 23}));
    EXPECT_EQ(d.directionChannels[4], (std::array<std::uint8_t, 7>{0, 0, 0, 0, 0, 22, 23}));
    EXPECT_EQ(d.directionChannels[5][CellGreen], 30);
    EXPECT_EQ(d.directionControl[0], (std::array<std::uint8_t, 7>{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.directionMarks, (std::array<std::uint8_t, 63>{}));
    EXPECT_EQ(d.tvp1Delay, "200");
    EXPECT_EQ(d.stepTable[3][0], (StepRow{StepPhase, 44, 10, 0, 0}));
    EXPECT_EQ(d.stepSignals[3][0][0], D) << "Unset comes back Dark";
    EXPECT_EQ(d.stepSignals[3][0][1], D) << "RedYellow cannot be shown by a pedestrian";
    EXPECT_EQ((std::array<std::uint8_t, 3>{d.stepSignals[3][0][2], d.stepSignals[3][0][3], d.stepSignals[3][0][4]}),
              (std::array<std::uint8_t, 3>{D, D, D}))
        << "closed and dark TramGroup comes back all dark";
    EXPECT_EQ(d.stepSignals[3][0][5], D) << "Locked comes back Dark";
    EXPECT_EQ(d.stepTable[3][2], (StepRow{}));
    EXPECT_EQ(d.stepSignals[3][2][0], U);
}
