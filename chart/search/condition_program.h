#pragma once
// The shared state of one condition program written for the search tool, and the writers of its
// base price series and plug-in indicators. Every call that writes into one program shares one
// ProgramState.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace chart {

struct ProgramState {
    // Which base series are declared: 0 none, 1 C, 4 O H L C, 5 and V, 6 and OI. Only grows.
    int level = 0;
    // The variable whose argument is the "?" parameter, and that argument's 1-based position.
    std::string varName;
    int varArg = -1;
    // The result variable and the left-value name of the last condition a set wrote (empty: the
    // set wrote none).
    std::string result;
    std::string lastLeft;
    // Shows a message (exclamation icon).
    std::function<void(const std::string&)> exclaim;
};

// A stream for a condition program: classic locale, default real format.
void PrepareProgramStream(std::ostream& out);

// Declares the base series up to `needed`.
void WriteBaseSeries(std::ostream& out, int& level, int needed);

// The definition of a plug-in indicator over all six series.
std::ostream& WriteActiveXSequence(std::ostream& out, std::string_view name, std::string_view progId, double p1,
                                   double p2, double p3);

// A ProgID the program may name: [A-Za-z_][A-Za-z0-9_.]*, at most 39 characters.
bool IsWritableProgId(std::string_view progId);

} // namespace chart
