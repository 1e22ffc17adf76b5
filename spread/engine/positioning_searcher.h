#pragma once
// The signal search document: the result rows of a search over every contract pair between two
// dates. The window runs RunSearch on a worker thread of its own; no lock is taken: the worker
// writes a row completely before it publishes it by raising rowCount, and the window thread reads
// only rows below rowCount.
#include "engine/pending_selection.h"

#include <array>
#include <atomic>

namespace corspr {

// A pending selection plus the signal: a signal row, or an all-empty blank row.
struct SearchResultRow : PendingSelection {
    SearchResultRow() { markedPosition = 0; }
    int signal = 0;
};

// The search window as the search reaches it.
class SearchResultSink {
public:
    virtual ~SearchResultSink() = default;
    // True once the view's first display is done.
    virtual bool IsReady() const = 0;
    virtual void AddRows(int n) = 0;
    virtual void InvalidateRow(int row) = 0;
    // TooManyRowsMessage in a box owned by the view.
    virtual void ShowTooManyRows() = 0;
};

constexpr const char* NoTradingDayMessage = "指定された日付には取引がありません。";
constexpr const char* TooManyRowsMessage = "抽出の結果が多すぎて表示できません。";
constexpr const char* StoppingMessage = "停止しています。しばらくお待ちください。";
constexpr const char* AskStopMessage = "検索を中断しますか。";

class PositioningSearcher {
public:
    static constexpr int MaxRows = 300;
    // The table shows at least this many rows; it grows by one row for every row beyond.
    static constexpr int ShownRows = 50;

    explicit PositioningSearcher(SearchResultSink* sink = nullptr);
    PositioningSearcher(const PositioningSearcher&) = delete;
    PositioningSearcher& operator=(const PositioningSearcher&) = delete;

    // The window side the search reports to; set before the worker starts.
    void SetSink(SearchResultSink* sink) { sink_ = sink; }

    // The range from the trading day on or after date1 to the one on or before date2; false (the
    // command shows NoTradingDayMessage) when there is none. On success the search is marked
    // running: the window starts its worker on RunSearch next.
    bool OnNewDocument(const PendingSelection& pending);

    // The threads the pairs are computed on: by default every processor the program may use. The
    // rows come in the same order whatever their number.
    void set_workers(int workers) { workers_ = workers < 1 ? 1 : workers; }
    int workers() const { return workers_; }

    // Appends a row: the new row count, or -1 when the table is full.
    int AddRow(const SearchResultRow& row);
    // The iteration over every pair, on the search thread and its workers.
    int Search();
    // The worker's body: the search, then searching is cleared as the last access to the
    // document. True when the user asked to stop (the window then closes itself).
    bool RunSearch();

    // What a request to close the window gets while the search runs.
    enum class CloseAnswer { Agree, Stopping, AskToStop };
    CloseAnswer CanCloseFrame() const;
    void RequestStop() { stopRequested.store(true); }
    // Closing every document or ending the program: the search ends within one pair.
    void Abort() { aborted_.store(true); }
    bool IsAborted() const { return aborted_.load(); }

    std::array<SearchResultRow, MaxRows> rows;
    std::atomic<int> rowCount{0};
    int begin = 0;
    int end = 0;
    std::atomic<bool> searching{false};
    std::atomic<bool> stopRequested{false};

private:
    SearchResultSink* sink_;
    std::atomic<bool> aborted_{false};
    int workers_;
};

} // namespace corspr
