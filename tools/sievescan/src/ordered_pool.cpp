#include "ordered_pool.h"

#include <algorithm>
#include <system_error>

namespace sievescan {

OrderedPool::OrderedPool(std::size_t count, std::size_t chunk_size, std::size_t chunks_in_flight, int workers,
                         ItemComputer& own, const ComputerFactory& factory, int lanes, LaneTaker* lane_taker)
    : count_(count), chunk_(std::max<std::size_t>(chunk_size, 1)), chunks_((count + chunk_ - 1) / chunk_),
      window_(std::max<std::size_t>(chunks_in_flight, 1)), own_(own), lane_taker_(lane_taker), factory_(factory),
      done_(window_, 0), lane_next_(lane_taker ? std::max(lanes, 0) : 0, 0), lane_busy_(lane_next_.size(), 0),
      lanes_left_(count > 0 ? static_cast<int>(lane_next_.size()) : 0),
      threads_(static_cast<std::size_t>(std::max(workers, 0))) {
    // This thread starts the first worker only: the workers start the others, two each, so that
    // the caller goes on at once and the last worker starts after a few thread starts, not after
    // all of them one by one.
    if (!threads_.empty()) threads_[0] = std::thread([this] { work(0); });
}

OrderedPool::~OrderedPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    claimable_.notify_all();
    // In order: a worker's thread is set by the one that started it, which is joined before it.
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void OrderedPool::compute_chunk(ItemComputer& computer, std::size_t chunk) {
    const std::size_t end = std::min(count_, (chunk + 1) * chunk_);
    for (std::size_t item = chunk * chunk_; item < end; ++item)
        computer.compute(item, place(item));
}

void OrderedPool::work(std::size_t index) {
    for (std::size_t child = 2 * index + 1; child <= 2 * index + 2 && child < threads_.size(); ++child) {
        try {
            threads_[child] = std::thread([this, child] { work(child); });
        } catch (const std::system_error&) {
            break; // no thread to spare: the others do its share
        }
    }
    const std::unique_ptr<ItemComputer> computer = factory_();
    if (!computer) return;
    std::unique_lock<std::mutex> lock(mutex_);
    ++awake_;
    for (;;) {
        if (stopping_) {
            --awake_;
            return;
        }
        // The lanes first: they hold the window.
        const int lane = free_lane();
        if (lane >= 0) {
            run_lane(lane, lock, chunks_);
            continue;
        }
        if (may_claim()) {
            const std::size_t chunk = next_++;
            // The next sleeping worker is woken by this one, not by the taker, whose time the
            // walk waits on: a wake costs the waker a system call.
            const bool more = may_claim() && sleeping_ > 0;
            lock.unlock();
            if (more) claimable_.notify_one();
            compute_chunk(*computer, chunk);
            lock.lock();
            complete(chunk, false);
            continue;
        }
        if (next_ >= chunks_ && lanes_done()) {
            --awake_;
            return;
        }
        ++sleeping_;
        --awake_;
        claimable_.wait(lock);
        --sleeping_;
        ++awake_;
        wake_pending_ = false;
    }
}

void OrderedPool::complete(std::size_t chunk, bool by_taker) {
    done_[chunk % window_] = 1;
    if (taker_waits_) finished_.notify_one();
    if (sleeping_ == 0 || lane_next_.empty()) return;
    // Lanes that waited for this chunk can go on: a worker that computed it takes one of them
    // itself, sleeping workers the others. Mostly the lanes keep up and nobody sleeps.
    int ready = 0;
    for (int lane = 0; lane < static_cast<int>(lane_next_.size()); ++lane)
        if (!lane_busy_[lane] && lane_can_go(lane)) ++ready;
    for (int wake = std::min(sleeping_, ready - (by_taker ? 0 : 1)); wake > 0; --wake)
        claimable_.notify_one();
}

std::size_t OrderedPool::lane_chunks(int lane) const {
    return (lane_next_[lane] + chunk_ - 1) / chunk_;
}

bool OrderedPool::lane_can_go(int lane) const {
    return lane_next_[lane] < count_ && computed(lane_next_[lane] / chunk_);
}

int OrderedPool::free_lane() const {
    int best = -1;
    for (int lane = 0; lane < static_cast<int>(lane_next_.size()); ++lane)
        if (!lane_busy_[lane] && lane_can_go(lane) && (best < 0 || lane_next_[lane] < lane_next_[best])) best = lane;
    return best;
}

void OrderedPool::run_lane(int lane, std::unique_lock<std::mutex>& lock, std::size_t stop_at) {
    lane_busy_[lane] = 1;
    do {
        const std::size_t first = lane_next_[lane];
        const std::size_t end = std::min(count_, (first / chunk_ + 1) * chunk_);
        lock.unlock();
        for (std::size_t item = first; item < end; ++item)
            lane_taker_->take(lane, item, place(item));
        lock.lock();
        lane_next_[lane] = end;
        if (end == count_) --lanes_left_;
        const std::size_t taken = taken_;
        if (advance()) claimable_.notify_one();
        // The taker may wait for the window to move, or for the lanes' end.
        if (taker_waits_ && (taken_ != taken || lanes_done())) finished_.notify_one();
    } while (lane_can_go(lane) && !computed(stop_at));
    lane_busy_[lane] = 0;
}

bool OrderedPool::advance() {
    std::size_t taken = released_;
    for (int lane = 0; lane < static_cast<int>(lane_next_.size()); ++lane)
        taken = std::min(taken, lane_chunks(lane));
    if (taken <= taken_) return false;
    for (std::size_t chunk = taken_; chunk < taken; ++chunk)
        done_[chunk % window_] = 0;
    taken_ = taken;
    // Room for a few chunks: one worker is enough, and it takes them one after another (and
    // wakes another while there is more). Waking them all for every chunk set them queueing on
    // the lock to find nothing to do.
    const std::size_t room = std::min(window_, std::max<std::size_t>(4, window_ / 4));
    return next_ + room <= taken_ + window_ || taken_ == chunks_;
}

std::size_t OrderedPool::acquire(std::size_t item) {
    const std::size_t chunk = item / chunk_;
    // The rest of a chunk the taker found computed: it stays so until the taker releases it.
    if (chunk == acquired_) return place(item);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (computed(chunk)) {
            acquired_ = chunk;
            return place(item);
        }
        // Nobody is on it: the taker computes it rather than wait. (With lanes it may be ahead
        // of the window, which then waits for a lane.)
        if (next_ == chunk && may_claim()) {
            compute_as_taker(lock);
            continue;
        }
        // While a worker computes it, the taker helps a lane, but only until its chunk is there:
        // the window waits for the taker too.
        const int lane = free_lane();
        if (lane >= 0) {
            run_lane(lane, lock, chunk);
            continue;
        }
        // Without lanes the window waits for the taker alone, which should be there to take
        // its chunk at once; with lanes the lanes hold the window, and it does a worker's work.
        if (!lane_next_.empty() && may_claim()) {
            compute_as_taker(lock);
            continue;
        }
        wait_as_taker(lock);
    }
}

void OrderedPool::compute_as_taker(std::unique_lock<std::mutex>& lock) {
    const std::size_t chunk = next_++;
    lock.unlock();
    compute_chunk(own_, chunk);
    lock.lock();
    complete(chunk, true);
}

void OrderedPool::release(std::size_t item) {
    // A chunk's places are free once its last item is released (and every lane is past it).
    if ((item + 1) % chunk_ != 0 && item + 1 != count_) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = item / chunk_ + 1;
        // A worker that is awake (or woken already) takes the room itself, and wakes the others
        // as it goes.
        wake = advance() && sleeping_ > 0 && awake_ == 0 && !wake_pending_;
        if (wake) wake_pending_ = true;
    }
    if (wake) claimable_.notify_one();
}

void OrderedPool::wait_as_taker(std::unique_lock<std::mutex>& lock) {
    taker_waits_ = true;
    finished_.wait(lock);
    taker_waits_ = false;
}

void OrderedPool::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (lanes_done()) return;
        const int lane = free_lane();
        if (lane >= 0) {
            run_lane(lane, lock, chunks_);
            continue;
        }
        wait_as_taker(lock);
    }
}

} // namespace sievescan
