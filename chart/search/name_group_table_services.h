#pragma once
// What a name-group table needs outside its grid: the active chart and the program around it
// (dialogs, clipboard, drag and drop, the preferences, the web browser). The window side
// implements both; tests fake them.
#include "search/name_group_entry.h"

#include <optional>
#include <string>

namespace chart {

// The application's active chart frame, as a name-group table steps it through the group.
class NameGroupChart {
public:
    virtual ~NameGroupChart() = default;
    virtual bool HasActiveChart() = 0;
    // Whether the table's own frame is maximised (a tab always is): then the chart comes forward.
    virtual bool IsTableMaximized() = 0;
    virtual void BringChartToTop() = 0;
    // The chart's current instrument (code, kind, market, delivery, strike).
    virtual NameGroupEntry GetStock() = 0;
    virtual void ReplaceStock(const NameGroupEntry& oldStock, const NameGroupEntry& newStock) = 0;
    // The chart document's pending cursor position (-1: none).
    virtual int GetPendingCursor() = 0;
    virtual void SetPendingCursor(int position) = 0;
    // A new daily chart of the instrument, its cursor at `cursor` (-1: the default).
    virtual void NewChart(const NameGroupEntry& stock, int cursor) = 0;
};

class NameGroupTableServices {
public:
    virtual ~NameGroupTableServices() = default;
    // The insert sheet: false when cancelled; `exists` says whether the page found the instrument.
    virtual bool ChooseInstrument(NameGroupEntry& entry, bool& exists) = 0;
    // The memo dialog over the remark: false when cancelled.
    virtual bool EditRemark(std::string& remark) = 0;
    virtual bool ClipboardHasText() = 0;
    // The clipboard's text in the program's code page, none when it cannot be read.
    virtual std::optional<std::string> ClipboardText() = 0;
    // Runs a drag of the text; the effect it ended with (0 none, 1 copy, 2 move).
    virtual int DoDragDrop(const std::string& text) = 0;
    virtual bool IsShiftDown() = 0;
    virtual int ProfileInt(const char* section, const char* key, int fallback) = 0;
    virtual std::string ProfileString(const char* section, const char* key, const char* fallback) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
};

} // namespace chart
