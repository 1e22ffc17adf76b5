#include "engine/all_stock_scan.h"

#include <platform/thread_crew.h>

#include <algorithm>
#include <new>
#include <system_error>

namespace swellmark {

namespace {

// Stocks a worker takes at once: workers meet on the lock once per few stocks, not per stock.
constexpr std::size_t ChunkStocks = 8;
// Chunks a worker may run ahead of the scan: enough that the workers go on while a busy machine
// keeps the scan's thread waiting to run, so that they seldom sleep for room.
constexpr std::size_t WindowChunks = 16;

// The states of finished workers, kept for the next scan's workers: fresh memory costs more to
// touch than several stocks cost to scan. A kept state may hold an earlier scan's stock; every
// computation puts the settings it reads there itself. At most one a processor.
std::mutex spare_mutex;
std::vector<std::unique_ptr<SwellState>> spare_states;

std::unique_ptr<SwellState> take_spare_state() {
    {
        std::lock_guard lock(spare_mutex);
        if (!spare_states.empty()) {
            std::unique_ptr<SwellState> state = std::move(spare_states.back());
            spare_states.pop_back();
            return state;
        }
    }
    return std::make_unique<SwellState>();
}

void keep_spare_state(std::unique_ptr<SwellState> state) {
    std::lock_guard lock(spare_mutex);
    if (spare_states.size() < static_cast<std::size_t>(platform::available_processors()))
        spare_states.push_back(std::move(state));
}

} // namespace

StockPipeline::StockPipeline(DbIo& db, int workers, std::vector<int> stocks, Compute compute)
    : stocks_(std::move(stocks)), compute_(std::move(compute)),
      window_(WindowChunks * ChunkStocks * static_cast<std::size_t>(workers)), status_(stocks_.size(), Pending),
      values_(std::min(stocks_.size(), window_ + ChunkStocks)), failures_(stocks_.size()), working_(workers) {
    try {
        for (int w = 0; w < workers; ++w)
            threads_.emplace_back([this, &db] { work(db); });
    } catch (const std::system_error&) {
        // No thread to spare: as a worker without a server, one without a thread takes no stock,
        // and the scan reads what the workers that started reach.
        std::lock_guard lock(mutex_);
        working_ -= workers - static_cast<int>(threads_.size());
        ready_.notify_all();
    }
}

StockPipeline::~StockPipeline() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void StockPipeline::work(DbIo& db) {
    // The state and the server objects are the worker's own, made on its thread (fresh memory is
    // slow to touch, so the workers touch theirs side by side while the scan goes on).
    std::unique_ptr<SwellState> own;
    std::unique_ptr<DbIo> server;
    try {
        own = take_spare_state();
        server = db.for_this_thread();
    } catch (const std::bad_alloc&) {
        server.reset(); // this worker takes no stock
    }
    if (!server) {
        std::lock_guard lock(mutex_);
        --working_;
        ready_.notify_all();
        return;
    }
    ScanReader reader(*server);
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stopping_ && next_ < stocks_.size() && next_ >= taken_ + window_) {
            ++room_waiters_;
            room_.wait(lock);
        }
        if (stopping_ || next_ >= stocks_.size()) break;
        const std::size_t first = next_, end = std::min(stocks_.size(), next_ + ChunkStocks);
        next_ = end;
        lock.unlock();
        // A stock's slots are its worker's until its status says otherwise; the chunk's statuses
        // are set at once, so the scan waking for one finds the chunk's others done as well.
        char done[ChunkStocks];
        for (std::size_t i = first; i < end; ++i) {
            done[i - first] = Done;
            try {
                std::vector<double>& values = values_[i % values_.size()].values;
                values.clear();
                compute_(*own, reader, stocks_[i], values);
            } catch (...) {
                done[i - first] = Failed; // thrown to the scan in the stock's turn
                failures_[i] = std::current_exception();
            }
        }
        lock.lock();
        for (std::size_t i = first; i < end; ++i)
            status_[i] = done[i - first];
        while (done_to_ < status_.size() && status_[done_to_] != Pending)
            ++done_to_;
        if (wake_at_ != NoStock && done_to_ >= wake_at_) ready_.notify_one();
    }
    lock.unlock();
    server.reset(); // released on the thread that made it
    keep_spare_state(std::move(own));
    lock.lock();
}

bool StockPipeline::take(std::size_t i, std::vector<double>& values) {
    std::unique_lock lock(mutex_);
    if (status_[i] == Pending && working_ > 0) {
        // Half a window on: the workers keep room to go on while the scan sleeps.
        wake_at_ = std::min(stocks_.size(), i + 1 + window_ / 2);
        ready_.wait(lock, [&] { return done_to_ >= wake_at_ || working_ == 0; });
        wake_at_ = NoStock;
    }
    taken_ = i + 1;
    // Workers out of room are woken once half a window is free, not per chunk taken.
    if (room_waiters_ > 0 && next_ <= taken_ + window_ / 2) {
        room_waiters_ = 0;
        room_.notify_all();
    }
    if (status_[i] == Failed) std::rethrow_exception(failures_[i]);
    if (status_[i] != Done) return false;
    // The slot keeps the scan's last buffer for the stock it serves next.
    values.swap(values_[i % values_.size()].values);
    return true;
}

AllStockScan::AllStockScan(SwellState& state, DbIo& db, ScanHooks hooks)
    : state_(state), db_(db), hooks_(std::move(hooks)) {}

ScanOutcome AllStockScan::start_or_stop() {
    ScanOutcome outcome = ScanOutcome::StopAsked;
    if (!running()) {
        running_ = -1;
        try {
            outcome = run();
        } catch (...) {
            running_ = 0;
            throw;
        }
    }
    running_ = 0;
    return outcome;
}

bool AllStockScan::take(StockPipeline& ahead, std::size_t i, std::vector<double>& values) {
    try {
        return ahead.take(i, values);
    } catch (...) {
        state_.DayCount = 0;
        throw;
    }
}

void AllStockScan::yield() const {
    if (hooks_.yield) hooks_.yield();
}

void AllStockScan::progress(int index) const {
    if (hooks_.progress) hooks_.progress(index);
}

} // namespace swellmark
