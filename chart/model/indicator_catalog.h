#pragma once
// The 48 built-in indicators of the charting program, indexed by the indicator id that chart
// files and search conditions store (ids and their order never change): parameter defaults,
// the captions beside the parameter edits, the base price series a condition program needs,
// and the writers of condition-language lines and of series titles.
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace chart {

// The catalogue rows by name: the values are what chart files, search conditions and the
// profile store, so they never change. A negative id names a user indicator by its progId.
namespace indicator {
enum Id : int {
    FourPrices = 0,
    Constant = 1,
    // The price rows: the base series delayed and multiplied.
    Open = 2,
    High = 3,
    Low = 4,
    Close = 5,
    VolumeBars = 6, // in a condition program: the close as quoted
    VolumeLine = 7,
    OpenInterest = 8,
    PeriodHigh = 9,
    PeriodLow = 10,
    MovingAverage = 11,
    ExpMovingAverage = 12,
    BollingerBand = 13,
    Divergence = 14,
    Momentum = 15,
    RateOfChange = 16,
    Volatility = 17,
    PsychologicalLine = 18,
    StochasticsFastK = 19,
    StochasticsFastD = 20,
    StochasticsSlowD = 21,
    PercentageRange = 22,
    MACD = 23,
    MACDSignal = 24,
    MACDHistogram = 25,
    RelativeStrengthIndex = 26,
    RankCorrelationIndex = 27,
    DeltaTW = 28,
    PlusDirectional = 29,
    MinusDirectional = 30,
    DirectionalIndex = 31,
    AverageDirectionalIndex = 32,
    AverageDirectionalIndexRating = 33,
    StopAndReverse = 34,
    IchimokuConversionLine = 35,
    IchimokuBaseLine = 36,
    IchimokuLeadingSpan1 = 37,
    IchimokuLeadingSpan2 = 38,
    IchimokuLaggingSpan = 39,
    VolumeAverage = 40,
    OnBalanceVolume = 41,
    VolumeRatio = 42,
    WakoVolumeRatio = 43,
    // The option rows need a call or put; the spread rows a second instrument.
    OptionFairValue = 44,
    OptionImpliedVolatility = 45,
    SpreadBars = 46,
    SpreadLine = 47,
};

// The rows a condition program can compute (their script writers exist).
inline constexpr bool IsScripted(int id) {
    return id >= Open && id <= WakoVolumeRatio;
}
// The price rows whose period parameter is a delay.
inline constexpr bool IsPrice(int id) {
    return id >= Open && id <= OpenInterest;
}
inline constexpr bool IsOption(int id) {
    return id == OptionFairValue || id == OptionImpliedVolatility;
}
inline constexpr bool IsSpread(int id) {
    return id == SpreadBars || id == SpreadLine;
}
} // namespace indicator

// Every test whether an id is built in or a user indicator compares with this count.
inline constexpr int IndicatorCount = indicator::SpreadLine + 1;

// A parameter the indicator does not take (its edit is hidden); only in defaults.
inline constexpr double AbsentParameter = std::numeric_limits<double>::max();
// The parameter a verification sweeps, typed and shown as "?".
inline constexpr double VariableParameter = std::numeric_limits<double>::lowest();

// Appends the lines that define the condition-language variable v as the indicator with the
// three parameters. When a parameter is VariableParameter, nodeName and argumentIndex receive
// the variable and argument position that hold it; both stay untouched otherwise.
using ScriptWriter = std::ostream& (*)(std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v,
                                       double p1, double p2, double p3);
// Appends the short title of the indicator with its parameters for a chart step.
using LabelWriter = std::ostream& (*)(std::ostream& out, int step, double p1, double p2, double p3);

// A caption that stands for the unit word of the chart step (compared by address).
extern const char StepUnitMarker[];

// Which base price series a condition program defines before an indicator's lines.
enum BaseLevel : std::int32_t {
    BaseNone = 0,
    BaseClose = 1,        // C
    BaseFourPrices = 4,   // O, H, L, C
    BaseVolume = 5,       // and V
    BaseOpenInterest = 6, // and OI
};

struct IndicatorCatalogEntry {
    double defaults[3];
    // Caption 0 before the edit of parameter 1; captions 1 to 3 the units after the edits. Null
    // hides the label; StepUnitMarker stands for the unit word of the chart step.
    const char* captions[4];
    std::int32_t baseLevel;
    ScriptWriter scriptWriter; // null: not usable in a condition program
    LabelWriter labelWriter;   // null: no title text
};

extern const IndicatorCatalogEntry IndicatorCatalog[IndicatorCount];

// The unit word of chart steps 0 to 6; empty for any other step.
const char* StepUnitName(int step);
// The caption, or the unit word of the step for StepUnitMarker.
const char* ResolveCaption(const char* caption, int step);

} // namespace chart
