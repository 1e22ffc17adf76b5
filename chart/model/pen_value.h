#pragma once
// The stored form of a pen pair in the "Chart" profile section: screen style, width and colour,
// then print style, width and colour, blank-separated; colours "0x" and six lower-case
// hexadecimal digits (COLORREF). Style -1 is automatic: the slot's default pen.
#include <platform/ui/canvas.h>

#include <string>
#include <string_view>

namespace chart {

struct PenTriple {
    int style = -1;
    int width = 0;
    platform::ui::Colorref color = 0;
    bool operator==(const PenTriple&) const = default;
};

struct PenValue {
    PenTriple screen;
    PenTriple print;
    bool operator==(const PenValue&) const = default;
};

// Reads as much as parses; a triple counts only when all its three numbers were read (a width of
// 0 or more, a colour of 24 bits), else its style stays -1. Returns whether all six numbers were read.
bool ParsePenValue(std::string_view text, PenValue& value);
// Both triples in the stored form.
std::string FormatPenValue(const PenValue& value);
// One triple; an automatic one (negative style) as "-1 0 0".
std::string FormatPenTriple(const PenTriple& triple);

} // namespace chart
