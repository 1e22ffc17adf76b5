#pragma once
// The built-in indicators of the charting program, one row per indicator id that chart files and
// search conditions store (ids and their order never change). A row holds everything the chart
// knows of its indicator: the names in the chart's and the search dialog's lists, the parameter
// defaults and captions, the base price series a condition program needs, how the
// condition-language lines and the series title are written, how the series is built and which
// series class shows it. The rows are in indicator_catalog.cpp, checked there when it compiles.
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace ledra {
class RealSequence;
}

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
    // A new indicator takes the next id here and its row at the end of the catalogue.
    Count,
};

// The rows a condition program can compute: those with a condition-language writer.
bool IsScripted(int id);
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
inline constexpr int IndicatorCount = indicator::Count;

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

// How a row's condition-language lines are written (script_writers.cpp writes each shape).
enum class ScriptShape {
    None,        // not usable in a condition program
    Price,       // the base variable `words`, delayed by p1 and multiplied by p2
    QuotedClose, // the close as quoted, defined again by every call, then as Price
    Extreme,     // the form `words` with the period p1, delayed by p2 and multiplied by p3
    Average,     // the form `words` with the period p1, multiplied by p2
    Divergence,  // the divergence of C from its average over p1, in percent
    WaveRate,    // the change between the wave method's turning points, p1 the rate in percent
    Line,        // one form `words` with `count` parameters on v
    PercentLine, // the form on vT, then v = vT x 100
    Changes,     // vT = the changes `words` of C, vT2 = `keyword` on them, v = vT2 x 100
};
// What a variable parameter is written as: an integer (period, delay) as 1, a real multiplier or
// band width as the marker itself, or the row's default.
enum class Stand { One, Marker, Default };

struct ScriptForm {
    ScriptShape shape;
    const char* words;
    const char* keyword; // Changes only: the indicator on the changes
    const char* extra;   // Changes only: an input after the changes, or empty
    int count;           // Line, PercentLine: how many parameters the form takes
    int firstIndex;      // Line, PercentLine: the argument position of the first parameter
    Stand stands[3];
};

// How a row's series title is written (label_writers.cpp writes each shape); U is the unit word.
enum class LabelShape {
    None,        // no title text
    Constant,    // R(p1)
    Price,       // [I(p1) U "前"] name [" " R(p2) "倍"]
    Extreme,     // [I(p2) U "前"] I(p1) U name [" " R(p3) "倍"]
    Period,      // I(p1) U name
    PeriodTimes, // I(p1) U name [" " R(p2) "倍"]
    Band,        // I(p1) U ["+"] R(p2) name
    Parenthesis, // name I(p1)[,I(p2)[,I(p3)]] U ")", `count` numbers
    WaveRate,    // name R(p1) "%)"
    StopReverse, // name R(p1) "," R(p2) ")"
    Fixed,       // name
};

struct LabelForm {
    LabelShape shape;
    const char* name;
    int count;
};

// The base series a row's build fetches from the price sources.
enum class Source { None, Close, Volume, FourPrices, SixSeries };
// The base series by position.
enum Field { FieldOpen, FieldHigh, FieldLow, FieldClose, FieldVolume, FieldOpenInterest, FieldCount };
// How a row's result becomes the series.
enum class Finish {
    None,    // the row's series class builds itself (the four prices, the constant line)
    Price,   // the base series `field` delayed by p1 and multiplied by p2
    Extreme, // computed, then delayed by p2 and multiplied by p3
    Plain,   // computed as it is
    Percent, // computed, times 100
    TimesP2, // computed, times p2
    Option,  // the option model on the underlying and the option's close
    Spread,  // the first instrument's close against the second one's
};

// What a computed row's recipe builds from (indicator_recipe.h).
struct RowInputs;
using Recipe = std::unique_ptr<ledra::RealSequence> (*)(RowInputs& in);

struct SeriesRecipe {
    Source source;
    Finish finish;
    Field field;    // Finish::Price only
    Recipe compute; // Extreme, Plain, Percent and TimesP2 only
};

class ChartSeries;
struct SeriesContext;
// The series of row `id`, not yet built.
using RowSeriesClass = std::unique_ptr<ChartSeries> (*)(int id, const SeriesContext& context);

// The search-condition list offers a row under its chart name, under a text of its own, or not.
struct SearchTitle {
    bool listed;
    const char* text; // null: the chart name
};

struct IndicatorRow {
    indicator::Id id;
    const char* name; // in the chart's series dialog
    SearchTitle search;
    IndicatorCatalogEntry entry;
    ScriptForm script;
    LabelForm label;
    SeriesRecipe recipe;
    RowSeriesClass series;

    // Every field is given: a row left incomplete does not compile.
    constexpr IndicatorRow(indicator::Id id, const char* name, SearchTitle search, IndicatorCatalogEntry entry,
                           ScriptForm script, LabelForm label, SeriesRecipe recipe, RowSeriesClass series)
        : id(id), name(name), search(search), entry(entry), script(script), label(label), recipe(recipe),
          series(series) {}

    // The text of the search list (valid when the row is listed).
    constexpr const char* SearchName() const { return search.text ? search.text : name; }
};

// The row of a built-in id, 0 <= id < IndicatorCount (callers test the range first).
const IndicatorRow& IndicatorRowOf(int id);

// The catalogue part of the rows, indexed by id: IndicatorCatalog[id].
struct IndicatorCatalogView {
    const IndicatorCatalogEntry& operator[](int id) const { return IndicatorRowOf(id).entry; }
};
inline constexpr IndicatorCatalogView IndicatorCatalog{};

// The unit word of chart steps 0 to 6; empty for any other step.
const char* StepUnitName(int step);
// The caption, or the unit word of the step for StepUnitMarker.
const char* ResolveCaption(const char* caption, int step);

} // namespace chart
