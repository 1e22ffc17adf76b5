#pragma once
// What the all-stock scans share. They run on the window's thread, inside the button's handler:
// once per stock taken they let pending events run, where a second press of the button (or
// closing the window) stops the scan by re-entrance.
#include "engine/db_io.h"
#include "engine/swell_state.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace swellmark {

struct ScanHooks {
    // Let pending window events run (once per stock taken, before it is loaded).
    std::function<void()> yield;
    // The progress bar's value: the list index of the stock just done.
    std::function<void(int index)> progress;
};

// What a press of a scan's button came to.
enum class ScanOutcome {
    Completed,       // the scan went through the whole list
    Stopped,         // the scan was stopped; the remaining stocks were passed over
    StopAsked,       // a press while the scan ran: it stops at its next stock
    NoReferenceData, // the over-reaction scan: stock "1301" has no data, nothing was scanned
};

// Stocks loaded and passed ahead of a scan on worker threads, each worker with a state and server
// objects of its own: the scan takes the stocks' results in its own order and folds them into the
// public results itself, so they come out as a scan of one stock after the other gives them.
// Workers run at most a window of stocks ahead of the scan.
class StockPipeline {
public:
    // What a worker does with the stock of list index k on its own state (made fresh on its
    // thread: the computation puts the scan's settings and the stock's code there itself), reading
    // through its own server objects: the values the scan folds.
    using Compute = std::function<void(SwellState& own, ScanReader& reader, int k, std::vector<double>& values)>;

    StockPipeline(DbIo& db, int workers, std::vector<int> stocks, Compute compute);
    // Stops the workers after the stock each is on.
    ~StockPipeline();
    StockPipeline(const StockPipeline&) = delete;
    StockPipeline& operator=(const StockPipeline&) = delete;

    // The values of the i-th stock given (taken once each, in order); false when no worker could
    // reach the server (the scan then does that stock itself). A failure of the server on that
    // stock is thrown here, in the stock's turn.
    bool take(std::size_t i, std::vector<double>& values);

private:
    enum : char { Pending, Done, Failed };
    void work(DbIo& db);

    std::vector<int> stocks_;
    Compute compute_;
    std::size_t window_;
    static constexpr std::size_t NoStock = static_cast<std::size_t>(-1);
    std::mutex mutex_;
    std::condition_variable room_;  // half a window is free, or the pipeline stops
    int room_waiters_ = 0;          // workers waiting for room since the last wake
    std::condition_variable ready_; // every stock before wake_at_ is computed
    // While the scan sleeps: the stock up to which every stock must be computed to wake it. It
    // waits for a batch of stocks, not the one it needs: every wake of a sleeping thread costs
    // the machine several stocks' loads of processor time.
    std::size_t wake_at_ = NoStock;
    std::size_t done_to_ = 0; // every stock before it is Done or Failed
    std::vector<char> status_;
    // The values of the stocks in flight, stock i in slot i % size: a worker starts a chunk only
    // inside the window, so a slot's last stock is taken before the next one is started, and its
    // buffer is used again rather than made per stock on one thread and freed on another. A slot
    // has a cache line of its own: two workers filling neighbouring slots do not share one.
    struct alignas(64) Slot {
        std::vector<double> values;
    };
    std::vector<Slot> values_;
    std::vector<std::exception_ptr> failures_;
    std::size_t next_ = 0;  // the first stock no worker has started
    std::size_t taken_ = 0; // the first stock the scan has not taken
    int working_ = 0;       // workers that reach the server
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

class AllStockScan {
public:
    virtual ~AllStockScan() = default;
    AllStockScan(const AllStockScan&) = delete;
    AllStockScan& operator=(const AllStockScan&) = delete;

    bool running() const { return running_ == -1; }
    // The threads the stocks may be loaded and passed on: by default every processor the
    // program may use.
    void set_workers(int workers) { workers_ = workers < 1 ? 1 : workers; }
    int workers() const { return workers_; }

protected:
    AllStockScan(SwellState& state, DbIo& db, ScanHooks hooks);

    // The button: runs the scan when none runs, else only asks the running one to stop
    // (StopAsked). The running flag is cleared last, also when the server fails.
    ScanOutcome start_or_stop();
    // The scan itself, with the running flag set.
    virtual ScanOutcome run() = 0;
    // Whether a press asked the scan to stop: every stock from then on is passed over.
    bool stop_asked() const { return running_ != -1; }
    void yield() const;
    void progress(int index) const;
    // A stock the pipeline took ahead; a failure of the server on it leaves no stock loaded,
    // as a failed load does.
    bool take(StockPipeline& ahead, std::size_t i, std::vector<double>& values);

    SwellState& state_;
    DbIo& db_;

private:
    ScanHooks hooks_;
    std::int16_t running_ = 0; // −1 while a scan runs
    int workers_ = 1;
};

} // namespace swellmark
