// Every indicator's output on three generated market series, kept as a digest of its range,
// exponent, flags and the bits of every valid value: a faster computation must give the very same
// numbers. The series: a gap-free random walk; the same walk with about one day in twenty missing;
// and index-level prices over part of the window with runs of missing days.
#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>

#include "series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ledra;

namespace {

// Number of positions in a sequence. The tests request 0 to window, and the digest reads nothing
// outside it.
constexpr int window = RealSequence::Size;

// An input node whose values are written from outside. Its set_node has nothing to compute and
// reports success, so an indicator that asks its input to fill itself finds the data as
// make_market left it.
class Series : public RealSequence {
public:
    void put(int p, float v, bool valid)
    {
        values_[p] = v;
        // The flag is inverted: 1 marks a missing day. The value is stored in any case, so an
        // indicator that ignores the flag would read a plausible price and change its digest.
        invalid_[p] = valid ? 0 : 1;
    }
    // Declares which positions count as filled. It also sets the exponent to -1, which digests of
    // derived nodes can reflect because the exponent is hashed as well.
    void range(int from, int to)
    {
        begin_ = from;
        end_ = to;
        exp_ = -1;
    }
    int set_node(int, int) override { return 0; }
};

// Owns the nodes of one network. They are held by pointer, so the references that add returns stay
// good while the vector grows, and indicators can keep them as inputs until the Net is destroyed.
struct Net {
    std::vector<std::unique_ptr<SequenceNetworkNode>> nodes;
    template <class T, class... A> T& add(A&&... args)
    {
        T* node = new T(std::forward<A>(args)...);
        nodes.emplace_back(node);
        return *node;
    }
};

// References into a Net, which must outlive it. Copying a Market copies the references, not the
// series, so the vectors of markets in the tests below still mean the same nodes.
struct Market {
    Series& open;
    Series& high;
    Series& low;
    Series& close;
    Series& volume;
};

// The order is fixed: the enumerator's number selects the digest in each row of the table.
enum class Kind { clean, gappy, index_level };

// Builds five series from a fixed seed. The same kind gives the same bits on every call, and the
// tests below rely on that when they build one market in two networks and compare the results. The
// numbers come from one stream, so adding, dropping or reordering a call of next changes the
// values after it and with them the stored digests.
Market make_market(Net& net, Kind kind)
{
    Market m{net.add<Series>(), net.add<Series>(), net.add<Series>(), net.add<Series>(), net.add<Series>()};
    std::uint32_t seed = kind == Kind::index_level ? 777 : 12345;
    // A linear congruential generator that wraps modulo 2 to the 32nd. Dropping the low 8 bits
    // leaves 24, which a float holds exactly, so the division gives a value from 0 up to but not
    // including 1 without rounding.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    // The index-level market fills 300 to 7900, that is 7600 positions, so indicators also meet an
    // input that starts late and ends before the window does.
    const int from = kind == Kind::index_level ? 300 : 0, to = kind == Kind::index_level ? 7900 : window;
    float close = kind == Kind::index_level ? 30000.0f : 1000.0f;
    int missing_run = 0;
    for (int p = from; p < to; ++p) {
        bool valid = true;
        // Takes one extra number from the stream per day, so the prices of this kind use other
        // draws than those of the clean kind even though the seed is the same.
        if (kind == Kind::gappy) valid = next() >= 0.05f;
        if (kind == Kind::index_level) {
            // Outside a run a day starts one with a chance of one in a hundred. Its length is 1 to
            // 12 days: a draw of 0.5 gives 1 + 6 = 7. Inside a run the test stops at the first
            // operand and draws nothing.
            if (missing_run == 0 && next() < 0.01f) missing_run = 1 + static_cast<int>(next() * 12);
            // The day that starts a run is already missing. A run of 3 makes p, p + 1 and p + 2
            // invalid, and p + 3 may draw for a new one.
            valid = missing_run == 0;
            if (missing_run > 0) --missing_run;
        }
        // A day opens at the close of the day before, missing or not: the walk goes on through
        // gaps, so the price after a gap can lie well away from the last valid one.
        const float open = close;
        // The factor lies between 0.98 and 1.02, and the result is rounded to quarters. From 1000,
        // a draw of 0.75 gives a factor of 1.01 and a close of 1010.
        close = std::round(close * (0.98f + 0.04f * next()) * 4) / 4;
        // High and low move away from the open and close by a rounded share of at most one
        // percent, so low <= open, close <= high holds on every day. The share can round to 0,
        // which leaves days whose high equals the open or the close.
        const float high = std::max(open, close) + std::round(close * 0.01f * next());
        const float low = std::min(open, close) - std::round(close * 0.01f * next());
        m.open.put(p, open, valid);
        m.high.put(p, high, valid);
        m.low.put(p, low, valid);
        m.close.put(p, close, valid);
        // Between 100000 and 1000000 in steps of 100: a draw of 0.5 gives 5500 * 100 = 550000.
        // These sums are far larger than those of the prices and put more strain on float
        // rounding.
        m.volume.put(p, std::round(1000 + 9000 * next()) * 100, valid);
    }
    for (Series* s : {&m.open, &m.high, &m.low, &m.close, &m.volume})
        s->range(from, to);
    return m;
}

// Folds the result code, the range, the exponent and the values into one 64-bit number and returns
// it as text. Since the return code goes in, a failed computation has a digest too, and two nodes
// match only if they also succeeded or failed alike.
template <class T, class V> std::string digest(const Sequence<T, V>& s, int result)
{
    std::uint64_t h = 1469598103934665603ull;
    // Feeds a number in byte by byte from the lowest, with an exclusive or and then a
    // multiplication, so the order of the bytes counts as well as their values. A result of -1 is
    // sign-extended and enters as eight bytes of 0xFF.
    auto mix = [&h](std::uint64_t x) {
        for (int k = 0; k < 8; ++k) {
            h ^= (x >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(result));
    mix(static_cast<std::uint64_t>(s.begin()));
    mix(static_cast<std::uint64_t>(s.end()));
    mix(static_cast<std::uint64_t>(s.exp()));
    // The loop is clamped to the window so that a range reaching past either side is not read
    // there. The unclamped begin and end have been mixed in above, so such a range still shows in
    // the digest.
    for (int i = std::max(s.begin(), 0); i < std::min(s.end(), window); ++i) {
        mix(s.is_valid(i) ? 0 : 1);
        // The flag is hashed for each position but the value only where it is valid. Whatever a
        // node leaves behind an invalid flag is free to differ between two ways of computing.
        if (!s.is_valid(i)) continue;
        // Four-byte values are hashed by their bit pattern, not compared as numbers, so a
        // difference in the last bit shows and 0.0 differs from -0.0. Other element types are
        // hashed as 16 bits.
        if constexpr (sizeof(T) == 4)
            mix(std::bit_cast<std::uint32_t>(s.get(i)));
        else
            mix(static_cast<std::uint16_t>(s.get(i)));
    }
    // Sixteen digits and the terminator. The zero padding matters, because stored digests such as
    // 095c91c9fca2238e begin with a zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

using Build = std::function<RealSequence&(Net&, Market&)>;

// Adds a new change node to the network on each call, for the indicators that work on day-to-day
// changes instead of prices.
RealChanges& changes(Net& n, Market& m)
{
    return n.add<RealChanges>(m.close);
}

// One row of the table: build adds the indicator, and any nodes it reads from, to a network and
// returns the node to compute. The name appears in failure messages and gives the lengths used.
struct Indicator {
    const char* name;
    Build build;
    const char* digests[3]; // clean, gappy, index level
};

// The iterated extremes carry the same three digests as LocalMaximum and LocalMinimum, so the two
// ways of finding an extreme must agree to the bit. VolumeMovingAverage is the plain MovingAverage
// over another input, and a length of 1 is kept beside 13 as the edge case. A changed digest means
// changed output, so a row is to be replaced only when the new numbers are intended.
const std::vector<Indicator> indicators = {
    {"MovingSum/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingSum>(m.close, 13); },
     {"095c91c9fca2238e", "44c350753585437b", "2e8b81a1963103a8"}},
    {"MovingPositiveSum/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingPositiveSum>(changes(n, m), 14); },
     {"1e687e4b0638f597", "ff19562eb91c757d", "25afb8cee76cd756"}},
    {"MovingNegativeSum/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingNegativeSum>(changes(n, m), 14); },
     {"f7a7ceec0da5d584", "8cc6e15378819347", "53897ffcb601782f"}},
    {"MovingAverage/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.close, 13); },
     {"d1efe2c04df8ccda", "2605318f204ff43f", "9ca503e3b800cac8"}},
    {"MovingAverage/1",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.close, 1); },
     {"44902f1bf4dbd757", "c12ebed4413b745c", "825d1885ff5f224d"}},
    {"VolumeMovingAverage/25",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.volume, 25); },
     {"24e7f3ae7c7400f2", "5a3e35da40a07aa3", "74fbb5678ae57995"}},
    {"ExpMovingAverage/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<ExpMovingAverage>(m.close, 13); },
     {"0de69271ca9f17b7", "213a9f72af66828e", "6df5c8e070368ddb"}},
    {"Momentum/5",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Momentum>(m.close, 5); },
     {"2df8ceaac28c67f7", "4830c6df9e539046", "e83ff82e51bc95fb"}},
    {"Momentum/1",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Momentum>(m.close, 1); },
     {"6d0af5e6747176e6", "5ae47cfc5eb890eb", "7574f54c1e871fa1"}},
    {"RateOfChange/5",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RateOfChange>(m.close, 5); },
     {"6fef8254f2a02620", "1ca09c0ecd34e10b", "fb01284cc4a6b1bb"}},
    {"RateOfChange/12",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RateOfChange>(m.volume, 12); },
     {"5cdb16a868cd8779", "851e1538b357a85d", "addace0e7e821dd7"}},
    {"Envelope/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Envelope>(m.close, 13, 1.05f); },
     {"41c649f21c9d3046", "5f2643ef6e53948a", "f6ac421e63f243e9"}},
    {"Volatility/10",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Volatility>(n.add<RealChangeRatios>(m.close), 10, 250); },
     {"3e69c927aa9d5475", "a11d1650b0fd24ec", "5fbe6e48b5c0908a"}},
    {"Divergence/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Divergence>(m.close, n.add<MovingAverage>(m.close, 13)); },
     {"d84156a7d431d4cd", "03ec7c2f4663d076", "cc5492513925f32b"}},
    {"HeikinAshiOpen",
     [](Net& n, Market& m) -> RealSequence& { return n.add<HeikinAshiOpen>(m.close, m.open); },
     {"5659496141fb6272", "68fcd4ca5969d03e", "fa8aa3cabfd3b824"}},
    {"MovingStandardDeviation/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingStandardDeviation>(m.close, 13); },
     {"68bc0770080ad4a3", "84da2e6a1b61997c", "c2bdaa35c0bea487"}},
    {"BollingerBand/13/2",
     [](Net& n, Market& m) -> RealSequence& { return n.add<BollingerBand>(m.close, 13, 2.0f); },
     {"5ef090fce09ad06f", "3303a8a7a89a0617", "ec4e6e8ea821a456"}},
    {"PsychologicalLine/12",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PsychologicalLine>(changes(n, m), 12); },
     {"870f70bf777e9ff5", "83438769508d3b9a", "3e01c93e0cf5153a"}},
    {"RelativeStrength/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RelativeStrength>(changes(n, m), 14); },
     {"49aeaa0a2f07ccf0", "706e4dd15dd1b891", "95c0e88b335811e3"}},
    {"RelativeStrengthIndex/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RelativeStrengthIndex>(changes(n, m), 14); },
     {"8211e179eea0439f", "9944ded4e2d8fc46", "d1fad1df35736556"}},
    {"RankCorrelationIndex/9",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RankCorrelationIndex>(m.close, 9); },
     {"46bba4bf82d2e34c", "f0b857ea57cf0971", "6854889cb735f8a3"}},
    {"StochasticsFastK/5",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsFastK>(m.high, m.low, m.close, 5); },
     {"0063449bf7d0b692", "e7709474d07398f4", "10d1af898af1366f"}},
    {"StochasticsFastD/5/3",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsFastD>(m.high, m.low, m.close, 5, 3); },
     {"042e7c03fea21071", "ec8cc9d55006848b", "9f805860bce5f9b7"}},
    {"StochasticsSlowD/5/3/3",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsSlowD>(m.high, m.low, m.close, 5, 3, 3); },
     {"e824efab5c8f5c0f", "b7c1b895652e01cf", "9a8b4d624b40f4ef"}},
    {"PercentageRange/10",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PercentageRange>(m.high, m.low, m.close, 10); },
     {"f7255cd44f4f0051", "22cc8fa2554b7992", "664c63287d5b70fb"}},
    {"VolumeRatio/25",
     [](Net& n, Market& m) -> RealSequence& { return n.add<VolumeRatio>(changes(n, m), m.volume, 25); },
     {"8d53004b290c5370", "549ee25770d472d6", "a241645f7c134132"}},
    {"WakoVolumeRatio/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<WakoVolumeRatio>(changes(n, m), m.volume, 26); },
     {"35124182d347b55d", "853896a5a89ffcd6", "55962770265436a6"}},
    {"OnBalanceVolume",
     [](Net& n, Market& m) -> RealSequence& { return n.add<OnBalanceVolume>(m.close, m.volume); },
     {"eded2e09454984ab", "803c11400ae68160", "422a84769f150481"}},
    {"LocalMaximum/20",
     [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMaximum>(m.high, 20); },
     {"2783ce1ac0cc5920", "c8aa812539c1967d", "c4fd59c0693c2e3e"}},
    {"LocalMinimum/20",
     [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMinimum>(m.low, 20); },
     {"01bfae265f1dc885", "21c11788b612d2c1", "0946b3c305c278f7"}},
    {"IteratedLocalMaximum/20",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IteratedLocalMaximum>(m.high, 20); },
     {"2783ce1ac0cc5920", "c8aa812539c1967d", "c4fd59c0693c2e3e"}},
    {"IteratedLocalMinimum/20",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IteratedLocalMinimum>(m.low, 20); },
     {"01bfae265f1dc885", "21c11788b612d2c1", "0946b3c305c278f7"}},
    {"MinimumEver/250",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MinimumEver>(m.low, 250); },
     {"389ee875af003160", "dc0dc8d519ac2314", "a658cac7ec19874b"}},
    {"MaximumEver/250",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MaximumEver>(m.high, 250); },
     {"43f98137828db33b", "208f271dc40909c4", "ea8d5ed05f4c3fb3"}},
    {"RealChanges",
     [](Net& n, Market& m) -> RealSequence& { return changes(n, m); },
     {"d067849d123235a4", "f3cacc1b6b975b98", "a5cab3b6151b3eb9"}},
    {"RealChangeRatios",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RealChangeRatios>(m.close); },
     {"c45407ffb0d6ebfc", "c0072a7c452ab5de", "ef46b553afd4fba4"}},
    {"MACD/12/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MACD>(m.close, 12, 26); },
     {"1c86e926c6cc7462", "4fd8105ac33a7b43", "d48c053b6813ff0c"}},
    {"MACDSignal/12/26/9",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MACDSignal>(m.close, 12, 26, 9); },
     {"8d7f6cd3293fdd77", "2ba6d671ebd37844", "caa5cb276730def0"}},
    {"MACDHistogram/12/26/9",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MACDHistogram>(m.close, 12, 26, 9); },
     {"842a9508e1f4e177", "d00938cf3217776b", "ceca90a99c99ba7e"}},
    {"TrueRange",
     [](Net& n, Market& m) -> RealSequence& { return n.add<TrueRange>(m.high, m.low, m.close); },
     {"5821e20a868abb1e", "27c746f947fe8387", "7da1ab2c2080a72c"}},
    {"AverageTrueRange/14",
     [](Net& n, Market& m) -> RealSequence& {
         // The inner node is an argument and so is in the network before the average that reads
         // it; it needs no variable because the Net owns it.
         return n.add<MovingAverage>(n.add<TrueRange>(m.high, m.low, m.close), 14);
     },
     {"7eecd7bb509eb59f", "4cba40bf701ac4db", "12c1bbfb762ff859"}},
    {"DirectionalMovement",
     [](Net& n, Market& m) -> RealSequence& { return n.add<DirectionalMovement>(m.high, m.low); },
     {"4518292c6df0917f", "43542db4a7e70cba", "66da81b3b91a11de"}},
    {"PlusDirectionalIndicator/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PlusDirectionalIndicator>(m.high, m.low, m.close, 14); },
     {"36c5172ccc87aab3", "0924d0c3d03f647a", "fd35510e13d1aa0f"}},
    {"MinusDirectionalIndicator/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MinusDirectionalIndicator>(m.high, m.low, m.close, 14); },
     {"5a348b26a7e73106", "8d74058a93eb7ab1", "97840b78371be80e"}},
    {"DirectionalIndex/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<DirectionalIndex>(m.high, m.low, 14); },
     {"135e3fccfcf9464a", "d8b6c8dcb4d5878e", "bebf0f6b5744ea38"}},
    {"AverageDirectionalIndex/14/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<AverageDirectionalIndex>(m.high, m.low, 14, 14); },
     {"d2428d2cb8c82c74", "26dd6bf28aece6c0", "57a8de4682e1e5d8"}},
    {"AverageDirectionalIndexR/14/14/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<AverageDirectionalIndexR>(m.high, m.low, 14, 14, 14); },
     {"1551104c886bf471", "00ef3a08f0cded06", "0f3003257198fbef"}},
    {"StopAndReverse/0.02/0.2",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StopAndReverse>(m.high, m.low, 0.02f, 0.2f); },
     {"4ea73ab801d12e76", "184e171acc8569ef", "709a91f521129523"}},
    {"IchimokuBaseLine/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuBaseLine>(m.high, m.low, 26); },
     {"93d20357cd90ddd1", "5f29e0f112ca132f", "fa0ea0269a1e4271"}},
    {"IchimokuLeadingSpan1/9/26/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuLeadingSpan1>(m.high, m.low, 9, 26, 26); },
     {"04699824ffa9d6b0", "968f197b55c10402", "8f302b9de8549761"}},
    {"IchimokuLeadingSpan2/52/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuLeadingSpan2>(m.high, m.low, 52, 26); },
     {"f14ffaa3e6c2ac5f", "4d0744062fdb754b", "c9c7f370096a8537"}},
    {"IchimokuLaggingSpan/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuLaggingSpan>(m.close, 26); },
     {"0d7afee2a6149e7e", "8fbbf641b10b6f89", "ff48972971007744"}},
    {"ChangeLimit",
     [](Net& n, Market& m) -> RealSequence& { return n.add<ChangeLimit>(m.close); },
     {"06ea9d0ad852b037", "90559e756843b503", "197205a967a22588"}},
};

using IndicatorDigests = indtest::EveryKernelForm;

// The stored digests do not depend on the test parameter, so each kernel form has to produce the
// same bits. Every indicator gets a new network per series, which keeps one row from filling
// inputs that another row would then find ready.
TEST_P(IndicatorDigests, EveryValueAndFlagStaysAsItWas)
{
    for (const Indicator& indicator : indicators) {
        for (Kind kind : {Kind::clean, Kind::gappy, Kind::index_level}) {
            Net net;
            Market m = make_market(net, kind);
            RealSequence& node = indicator.build(net, m);
            const int result = node.set(0, window);
            const std::string got = digest(node, result);
            // Computed twice over the same network: nothing depends on what the first pass left.
            EXPECT_EQ(digest(node, node.set(0, window)), got) << indicator.name;
            // A row with fewer than three digests has null pointers in the rest. They compare as
            // empty text, so the check fails and prints the computed digest, where a comparison
            // with null would be undefined.
            const char* want = indicator.digests[static_cast<int>(kind)];
            EXPECT_EQ(got, want ? want : "") << indicator.name << " on series " << static_cast<int>(kind);
        }
    }
}

// The exponential averages of all three series' prices at several lengths (the lengths of a sweep,
// the instruments of a search), computed side by side: each as its own computation leaves it.
// Among them lengths that fail, a node whose input fails, a node computed before (it keeps its
// result) and one whose input is another of them.
TEST_P(IndicatorDigests, ExpMovingAveragesSideBySideAreEachOnItsOwn)
{
    struct Failing : RealSequence {
        int set_node(int, int) override { return -1; }
    };
    // Two networks with equal markets: nodes in the first are computed as a batch, those in the
    // second one at a time. Sharing inputs between them would let one computation fill what the
    // other reads.
    Net together, alone;
    std::vector<Market> markets_together, markets_alone;
    for (Kind kind : {Kind::clean, Kind::gappy, Kind::index_level}) {
        markets_together.push_back(make_market(together, kind));
        markets_alone.push_back(make_market(alone, kind));
    }
    std::vector<ExpMovingAverage*> nodes, own;
    // Adds to both networks and both lists together, so nodes[k] and own[k] are the same average
    // over equal inputs. Every comparison below depends on this pairing.
    auto add = [&](RealSequence& x, RealSequence& twin, int n) {
        nodes.push_back(&together.add<ExpMovingAverage>(x, n));
        own.push_back(&alone.add<ExpMovingAverage>(twin, n));
    };
    for (std::size_t k = 0; k < markets_together.size(); ++k) {
        Market& m = markets_together[k];
        Market& twin = markets_alone[k];
        // The first market's lengths take indices 0 to 8, and the lines after the batch setup
        // refer to them: nodes[3] has length 12 and nodes[5] length 26. The 7900 fits into the
        // 8192 positions of the clean series but exceeds the 7600 of the index-level one.
        // Reordering this list changes which nodes those indices mean.
        for (int n : {1, 2, 5, 12, 13, 26, 200, 7900, 0})
            add(m.close, twin.close, n);
        add(m.open, twin.open, 9);
        add(m.high, twin.high, 9);
        add(m.low, twin.low, 9);
        add(m.volume, twin.volume, 9);
    }
    add(together.add<Failing>(), alone.add<Failing>(), 5);
    // The input is itself a member of the batch, so the batch has to have the average of length 12
    // ready before it computes this one of length 4 over it.
    add(*nodes[3], *own[3], 4);
    // Fills one member ahead of the batch, and its twin likewise, so that the batch meets a node
    // that already has its result.
    ASSERT_EQ(nodes[5]->set(0, window), own[5]->set(0, window));

    ExpMovingAverage::set_side_by_side(nodes, 0, window);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        SCOPED_TRACE("node " + std::to_string(k));
        // Asked of failed nodes as well: after the batch each one counts as filled, whether or not
        // it has values.
        ASSERT_TRUE(nodes[k]->is_filled());
        // The single computation happens here, after the batch. The return values of both sides go
        // into the digests, so a node that fails must report the same code as its twin.
        const int result = own[k]->set_recursively(0, window);
        EXPECT_EQ(digest(*nodes[k], nodes[k]->set_recursively(0, window)), digest(*own[k], result));
    }
}

// The same for the MACD lines: lines, signal lines and histograms of several lengths, mixed.
TEST_P(IndicatorDigests, MACDLinesSideBySideAreEachOnItsOwn)
{
    struct Lengths {
        int s, l, k; // k 0: the MACD line
    };
    // With the choice of input below, rows 1 and 7 are the same line over the same close, so the
    // batch holds duplicates. Rows 0 and 9 share their lengths but become a histogram and a signal
    // line. The others cover equal lengths, a first length longer than the second, a length of 0
    // and one of 4000.
    const Lengths lengths[] = {{12, 26, 9}, {12, 26, 0}, {5, 35, 5}, {1, 1, 1},  {26, 12, 9},
                               {3, 10, 16}, {0, 26, 9},  {12, 26, 0}, {9, 4000, 3}, {12, 26, 9}};
    Net together, alone;
    std::vector<MACD*> lines, own_lines;
    std::vector<MACDSignal*> signals, own_signals;
    for (Kind kind : {Kind::clean, Kind::gappy, Kind::index_level}) {
        Market m = make_market(together, kind), twin = make_market(alone, kind);
        for (std::size_t j = 0; j < std::size(lengths); ++j) {
            const auto [s, l, k] = lengths[j];
            // Every third row reads the volume, so one batch mixes nodes over different inputs;
            // the twin makes the same choice in its own market.
            RealSequence& x = j % 3 == 2 ? static_cast<RealSequence&>(m.volume) : m.close;
            RealSequence& y = j % 3 == 2 ? static_cast<RealSequence&>(twin.volume) : twin.close;
            if (k == 0) {
                lines.push_back(&together.add<MACD>(x, s, l));
                // The kind of node follows from the row: k of 0 gives a line, otherwise an even
                // row gives a histogram and an odd one a signal line. Histograms and signal lines
                // go into one list, because the batch call takes both.
                own_lines.push_back(&alone.add<MACD>(y, s, l));
            } else if (j % 2 == 0) {
                signals.push_back(&together.add<MACDHistogram>(x, s, l, k));
                own_signals.push_back(&alone.add<MACDHistogram>(y, s, l, k));
            } else {
                signals.push_back(&together.add<MACDSignal>(x, s, l, k));
                own_signals.push_back(&alone.add<MACDSignal>(y, s, l, k));
            }
        }
    }
    // Index 1 is row 2 of the first market, the histogram 5/35/5 over the volume, since row 1 went
    // to the lines. It enters the batch already computed.
    ASSERT_EQ(signals[1]->set(0, window), own_signals[1]->set(0, window));

    MACD::set_side_by_side(lines, 0, window);
    MACDSignal::set_side_by_side(signals, 0, window);
    // Generic because the two lists hold different node types. A fatal check in here leaves just
    // the lambda, so the signal lines are still compared when a line fails.
    auto compare = [](const auto& nodes, const auto& own) {
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            SCOPED_TRACE("node " + std::to_string(k));
            ASSERT_TRUE(nodes[k]->is_filled());
            const int result = own[k]->set_recursively(0, window);
            EXPECT_EQ(digest(*nodes[k], nodes[k]->set_recursively(0, window)), digest(*own[k], result));
        }
    };
    compare(lines, own_lines);
    compare(signals, own_signals);
}

// Moving averages of the lengths of a sweep over each price of the three series, computed side by
// side: each as its own computation leaves it, its running sum too (a length past the values fails,
// one of 0 fails untouched). Among them averages of an average, whose sums are not exact, a node
// whose input fails and one computed before (it keeps its result). A twin of each, taken over by a
// node of the same length over the same input, leaves that node as its own computation would.
TEST_P(IndicatorDigests, MovingAveragesSideBySideAreEachOnItsOwn)
{
    struct Failing : RealSequence {
        int set_node(int, int) override { return -1; }
    };
    // The state a node keeps besides its series, which the next computation starts from.
    struct Average : MovingAverage {
        using MovingAverage::MovingAverage;
        // Opens the protected running sum to the test; the computation itself stays that of
        // MovingAverage.
        double sum() const { return sum_; }
    };
    // The nodes in taking read inputs that live in together. Being declared later, taking is
    // destroyed first, so those inputs outlive the nodes that refer to them.
    Net together, alone, taking;
    std::vector<MovingAverage*> nodes, takers;
    std::vector<Average*> sums, own;
    // Four lists grow in step. The taker gets the very input of the batch node, x, because a twin
    // is a node over the same input; the node computed alone gets the equal input of its own
    // network.
    auto add = [&](RealSequence& x, RealSequence& twin, int n) {
        sums.push_back(&together.add<Average>(x, n));
        nodes.push_back(sums.back());
        takers.push_back(&taking.add<MovingAverage>(x, n));
        own.push_back(&alone.add<Average>(twin, n));
    };
    for (Kind kind : {Kind::clean, Kind::gappy, Kind::index_level}) {
        Market m = make_market(together, kind), twin = make_market(alone, kind);
        // Out of order and with extremes: 1 is the shortest average, 0 is no length at all, and
        // 8192 is the whole window, which the clean series alone can fill. The 7900 is again more
        // than the index-level series has.
        for (int n : {10, 13, 17, 22, 28, 36, 46, 60, 77, 100, 1, 2, 25, 0, 7900, 8192})
            add(m.close, twin.close, n);
        for (int n : {5, 25})
            add(m.volume, twin.volume, n);
        // Taken before the loop, since add lengthens the list. It points at the volume average of
        // 25 just added, so both 3 and 9 average that node; reading the last index inside the loop
        // would stack 9 on top of 3.
        const std::size_t inner = nodes.size() - 1;
        for (int n : {3, 9})
            add(*nodes[inner], *own[inner], n);
    }
    add(together.add<Failing>(), alone.add<Failing>(), 5);
    // Length 28 over the clean close, computed ahead of the batch.
    ASSERT_EQ(nodes[4]->set(0, window), own[4]->set(0, window));

    MovingAverage::set_side_by_side(nodes, 0, window);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        SCOPED_TRACE("node " + std::to_string(k));
        ASSERT_TRUE(nodes[k]->is_filled());
        const int result = nodes[k]->set_recursively(0, window);
        const int own_result = own[k]->set_recursively(0, window);
        const std::string want = digest(*own[k], own_result);
        EXPECT_EQ(digest(*nodes[k], result), want);
        // The taker has computed nothing so far. It receives the finished node together with its
        // return value, so a failure is handed over like a success, and the digest after it must
        // equal that of the separate computation.
        takers[k]->take_twin(*nodes[k], result);
        ASSERT_TRUE(takers[k]->is_filled());
        EXPECT_EQ(digest(*takers[k], takers[k]->set_recursively(0, window)), want);
        // The running sum the walk leaves, where the walk got to its values.
        if (own_result >= 0) {
            // Compared exactly, with no tolerance, because a sum that differs by one rounding
            // would carry the difference into the values computed from it later.
            EXPECT_EQ(sums[k]->sum(), own[k]->sum());
        }
    }
}

// Exponential averages and MACD lines computed side by side, each taken over by a twin of the
// network's: the twin then holds what its own computation gives, a failure too.
TEST_P(IndicatorDigests, TwinsTakeOverWhatTheirOwnComputationGives)
{
    // The batch nodes and their takers share the market in together, while alone has an equal one
    // of its own. The order of declaration again destroys the takers before the inputs they read.
    Net together, taking, alone;
    std::vector<ExpMovingAverage*> averages, average_takers, own_averages;
    std::vector<MACD*> lines, line_takers, own_lines;
    std::vector<MACDSignal*> signals, signal_takers, own_signals;
    for (Kind kind : {Kind::clean, Kind::gappy, Kind::index_level}) {
        Market m = make_market(together, kind), twin = make_market(alone, kind);
        // Short and long lengths over the close; 7900 exceeds the index-level series.
        for (int n : {5, 13, 200, 7900}) {
            averages.push_back(&together.add<ExpMovingAverage>(m.close, n));
            average_takers.push_back(&taking.add<ExpMovingAverage>(m.close, n));
            own_averages.push_back(&alone.add<ExpMovingAverage>(twin.close, n));
        }
        for (int s : {8, 12, 4000}) {
            lines.push_back(&together.add<MACD>(m.close, s, 26));
            line_takers.push_back(&taking.add<MACD>(m.close, s, 26));
            own_lines.push_back(&alone.add<MACD>(twin.close, s, 26));
            signals.push_back(&together.add<MACDSignal>(m.close, s, 26, 9));
            signal_takers.push_back(&taking.add<MACDSignal>(m.close, s, 26, 9));
            own_signals.push_back(&alone.add<MACDSignal>(twin.close, s, 26, 9));
            signals.push_back(&together.add<MACDHistogram>(m.close, 12, s, 9));
            signal_takers.push_back(&taking.add<MACDHistogram>(m.close, 12, s, 9));
            own_signals.push_back(&alone.add<MACDHistogram>(twin.close, 12, s, 9));
        }
    }
    ExpMovingAverage::set_side_by_side(averages, 0, window);
    MACD::set_side_by_side(lines, 0, window);
    MACDSignal::set_side_by_side(signals, 0, window);
    auto compare = [](const auto& nodes, const auto& takers, const auto& own) {
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            SCOPED_TRACE("node " + std::to_string(k));
            // The argument is evaluated before the call, so the node's result is known when the
            // taker takes over. No taker has been computed before this point, so what it holds can
            // come only from the handover.
            takers[k]->take_twin(*nodes[k], nodes[k]->set_recursively(0, window));
            ASSERT_TRUE(takers[k]->is_filled());
            EXPECT_EQ(digest(*takers[k], takers[k]->set_recursively(0, window)),
                      digest(*own[k], own[k]->set_recursively(0, window)));
        }
    };
    compare(averages, average_takers, own_averages);
    compare(lines, line_takers, own_lines);
    compare(signals, signal_takers, own_signals);
}

// Runs the tests of this suite once for each kernel form. Comparing against stored digests ties
// the forms to each other as well, since they share one expected value.
INSTANTIATE_TEST_SUITE_P(Forms, IndicatorDigests, indtest::every_kernel_form, indtest::kernel_form_name);

} // namespace
