#pragma once
// CBaseDocument: the base of every document of the position-method programs: the open value,
// the hooks through which text, sheet and chart views fill themselves, the context menu and the
// program-wide commands. PContext carries the asking document and its frame into a new one.
#include "document_host.h"

#include <ledra/date.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvid {

class CBaseDocument;
class TextSink;

// The chart window showing a document, as the document reaches the bar under its cursor.
class ChartCursor {
public:
    virtual ~ChartCursor() = default;
    // The document's bar under the cursor, or -1.
    virtual int CursorBar() const = 0;
    // Scrolls the chart so that the document's bar comes into view.
    virtual void ScrollToBar(int bar) = 0;
};

class PContext {
public:
    virtual ~PContext() = default;
    CBaseDocument* document = nullptr;
    const void* frame = nullptr; // the child frame the document was shown in
};

// Document kinds.
enum DocumentKind {
    DOC_DAILY_BARS = 1,
    DOC_METHOD = 2,
    DOC_ALL_MONTHS = 3,
    DOC_ALL_CODES = 4,
    DOC_BATCH_SIGNALS = 5,
    DOC_BATCH_OPTIMISER = 6
};

class CBaseDocument {
public:
    // The document keeps the code tables of its opening, whatever the program loads later.
    explicit CBaseDocument(DocumentHost& host) : host_(host), tables_(host.profile().code_tables()) {}
    virtual ~CBaseDocument() = default;
    CBaseDocument(const CBaseDocument&) = delete;
    CBaseDocument& operator=(const CBaseDocument&) = delete;

    // The hooks.
    virtual void GetCurrentDate(ledra::Date&) {}
    virtual void OnInitialFill(TextSink*) {}
    virtual void FillView(TextSink*) {}
    virtual void OnLineAction(TextSink*, int) {}
    virtual std::string GetLineStatus(TextSink*, int) { return {}; }
    virtual std::string GetDefaultFileName() { return {}; }
    virtual void PrepareContextMenu(TextSink*, std::vector<int>&) {}
    // Removes the list's commands from the menu (0 stands for a separator), lets the document
    // remove its own and tidies the separators: the items shown, none when empty.
    std::vector<int> ShowContextMenu(TextSink* view, std::vector<int> menu, const std::vector<int>& removal);
    virtual int OpenWithValue(std::int32_t, PContext*) { return 1; }
    virtual void SetFrameRange(ledra::Date date, int days) { host_.SetFrameRange(*this, date, days); }
    virtual int GetFrameDays() { return host_.FrameDays(*this); }
    virtual void GetFrameDate(ledra::Date& date) { date = host_.FrameDate(*this); }
    virtual void FillContext(PContext&) {}
    virtual void ApplyContext(PContext*) {}

    // Commands: true when handled.
    virtual bool OnCommand(int id);
    virtual bool IsCommandEnabled(int id);
    // The save-modified check when the window closes: true lets it close.
    virtual bool CanCloseFrame() { return true; }
    virtual void OnCloseDocument() {}

    // The futures edition's display-period commands, removed from menus of documents without a
    // period (the stock edition's documents have theirs in stock_documents.h).
    static void RemovePeriodCommands(std::vector<int>& menu);
    static bool IsPeriodCommand(int id);
    static void RemoveCommand(std::vector<int>& menu, int id);

    int kind = 0;
    int template_index = 0;
    std::int32_t open_value = 0;
    int first_row = 0;

    const std::string& title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    // The first view, given by the window (or a test).
    TextSink* view() const { return view_; }
    void AttachView(TextSink* view) { view_ = view; }
    // The first chart window of the document (none for a text or sheet document).
    ChartCursor* chart() const { return chart_; }
    void AttachChart(ChartCursor* chart) {
        if (!chart_) chart_ = chart;
    }
    void DetachChart(ChartCursor* chart) {
        if (chart_ == chart) chart_ = nullptr;
    }
    DocumentHost& host() const { return host_; }
    const std::shared_ptr<const CodeTables>& tables() const { return tables_; }
    const CodeTables& code_tables() const { return *tables_; }

protected:
    DocumentHost& host_;
    const std::shared_ptr<const CodeTables> tables_;
    std::string title_;
    TextSink* view_ = nullptr;
    ChartCursor* chart_ = nullptr;
};

// One display-period command of an edition: its id, its label in the menus and the days it
// shows (0 all, PERIOD_ASK_DAYS the window's range dialog). Each edition has its own set, and an
// id means one period within it: the stock edition's 32802 is a year, the futures edition's six
// months.
struct PeriodCommand {
    int id;
    const char* label;
    int days;
};
inline constexpr int PERIOD_ASK_DAYS = -1;

// The display periods both editions share: all bars, and the window's range dialog.
inline constexpr int ID_PERIOD_ALL = 33005;
inline constexpr int ID_PERIOD_ASK = 32793;
// The futures edition's display-period commands.
inline constexpr int ID_PERIOD_3_MONTHS = 32801;
inline constexpr int ID_PERIOD_6_MONTHS = 32802;
inline constexpr int ID_PERIOD_1_YEAR = 32803;
inline constexpr PeriodCommand FUTURES_PERIOD_COMMANDS[] = {
    {ID_PERIOD_3_MONTHS, "３ヶ月表示(&3)", 70},
    {ID_PERIOD_6_MONTHS, "６ヶ月表示(&6)", 128},
    {ID_PERIOD_1_YEAR, "１年表示(&Y)", 256},
    {ID_PERIOD_ALL, "全体表示(&Z)", 0},
    {ID_PERIOD_ASK, "任意指定(&U)...", PERIOD_ASK_DAYS},
};

} // namespace morvid
