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

// Every test whether an id is built in or a user indicator compares with this count.
inline constexpr int IndicatorCount = 48;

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
