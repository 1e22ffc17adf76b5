#pragma once
// TextSink: what a document may do with the text or sheet view it fills. The windows implement
// it over their views; tests and the driver record it.
#include "core/data/code_tables.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace morvid {

// Line colours that stand for the line settings of the states yo and in.
inline constexpr std::uint32_t COLOUR_STATE_YO = 0xF0000001;
inline constexpr std::uint32_t COLOUR_STATE_IN = 0xF0000002;
inline constexpr std::uint32_t COLOUR_RED = 255;

class TextSink {
public:
    virtual ~TextSink() = default;

    virtual void Clear() = 0;
    virtual void ClearAndUpdate() { Clear(); }
    virtual void AppendText(const std::string& text, std::uint32_t colour = 0) = 0;
    virtual void SetLineText(int line, const std::string& text) = 0;
    virtual std::string GetLineText(int line) const = 0;
    virtual int GetLineCount() const = 0;
    virtual void SetLineColour(int line, std::uint32_t colour) = 0;
    // The line the view scrolls to at its next update: 0 none, a negative line counts from the
    // end (-1 the last line).
    virtual void SetPendingLine(int line) = 0;
    // The current line, or -1.
    virtual int CurrentLine() const = 0;
    virtual bool IsLineSelected(int line) const = 0;
    virtual void SelectAll(bool selected) = 0;
    // Redraws after a fill made without a view given.
    virtual void Refresh() {}
    // Hands every selected line to the document's line action, in line order.
    virtual void OpenSelectedLines() {}

    // Sheets only.
    virtual bool IsSheet() const { return false; }
    virtual void SetHeaderText(const std::string&) {}
    virtual void SetColumnWidths(const std::vector<int>&) {}
    virtual void SetBodyAlignments(const std::vector<int>&) {}
    virtual void SetHeaderAlignments(const std::vector<int>&) {}
    virtual int FitColumnWidth(int) { return 0; }

    bool AnyLineSelected() const {
        for (int i = 0; i < GetLineCount(); ++i)
            if (IsLineSelected(i)) return true;
        return false;
    }
};

// A price row of a sheet: label, then open, high, low, close at the price factor and the volume
// at the volume factor, tab-separated with a closing tab, and "  1:x.yy" for an ex-rights rate
// other than 0 and 100.
std::string PriceRowText(const std::string& label, double price_factor, std::int32_t open, std::int32_t high,
                         std::int32_t low, std::int32_t close, double volume_factor, std::int32_t volume,
                         std::int32_t rate);
// The same with the label of an open value (code, name and contract month).
std::string CodePriceRowText(const CodeTables& tables, std::int32_t open_value, double price_factor, std::int32_t open,
                             std::int32_t high, std::int32_t low, std::int32_t close, double volume_factor,
                             std::int32_t volume, std::int32_t rate);
// A printf-style format (a string resource) filled with the values.
template <typename... Values> std::string FormatText(std::string_view format, Values... values) {
    char text[1024];
    std::snprintf(text, sizeof text, std::string(format).c_str(), values...);
    return text;
}
// A value as unsigned 32 bits times the factor, in the decimals of the factor ("123.45").
std::string ScaledText(std::int32_t value, double factor);
// "%02d/%02d/%02d" of a date (year modulo 100).
std::string ShortDateText(int year, int month, int day);
// The circled month number (1..12) of contract-month cells; empty outside.
std::string MonthMark(int month);

} // namespace morvid
