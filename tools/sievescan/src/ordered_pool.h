#pragma once
// Items computed on several threads and taken back one by one in their own order.
//
// Items 0 .. count-1 are computed in chunks of consecutive items by worker threads and by the
// taking thread itself, each item into a place of its own among `places` (chunk_size times the
// chunks in flight): a worker runs at most that many items ahead of the taker, so results wait in
// bounded memory. The taker asks for each item in turn (acquire); a chunk no worker has started
// yet it computes itself, one a worker is on it waits for. After using an item's result it gives
// the place back (release). Chunks keep the threads from meeting for every small item.
//
// Lanes: besides the taker, a result may be used by lanes, each of which takes every item in
// order (the sums of a sweep, one lane per swept value, each its own total). A lane does not wait
// for the others, and any thread that is free takes it on, one at a time, chunk after chunk, as
// far as the items are computed; an item's place is free once the taker and every lane are done
// with it, so the workers run ahead of the slowest of them. While a worker computes the item the
// taker asks for, the taker takes a lane or computes a later chunk, as a worker would. After its
// last release it helps the lanes to their end (finish). Nobody spins: a thread with nothing to
// do sleeps, and is woken only when a chunk it could take, or lanes it could take on, appear.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sievescan {

// What computes items: one per thread.
class ItemComputer {
public:
    virtual ~ItemComputer() = default;
    virtual void compute(std::size_t item, std::size_t place) = 0;
};

// What the lanes do with the items. Items reach each lane in order, one thread at a time, but
// different lanes run on different threads at once.
class LaneTaker {
public:
    virtual ~LaneTaker() = default;
    virtual void take(int lane, std::size_t item, std::size_t place) = 0;
};

class OrderedPool {
public:
    // Made on the worker's own thread, which then computes with it; null when that thread cannot
    // compute (it leaves its items to the others).
    using ComputerFactory = std::function<std::unique_ptr<ItemComputer>()>;

    // own: the taker's computer; lanes: how many lanes lane_taker serves (none without it). The
    // workers start at once.
    OrderedPool(std::size_t count, std::size_t chunk_size, std::size_t chunks_in_flight, int workers, ItemComputer& own,
                const ComputerFactory& factory, int lanes = 0, LaneTaker* lane_taker = nullptr);
    // Stops the workers after the chunks they are on.
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // The places the results go to: chunk_size times chunks_in_flight.
    std::size_t places() const { return chunk_ * window_; }
    // The place holding item's result, once computed. Items are acquired in order, each once.
    [[nodiscard]] std::size_t acquire(std::size_t item);
    // The taker is done with the item's place.
    void release(std::size_t item);
    // After the taker's last release: returns once every lane has taken every item.
    void finish();

private:
    void work(std::size_t index);
    void compute_chunk(ItemComputer& computer, std::size_t chunk);
    // Under the lock: the taker computes the next chunk.
    void compute_as_taker(std::unique_lock<std::mutex>& lock);
    // Under the lock: the chunk is computed and the computing thread tells the others.
    void complete(std::size_t chunk, bool by_taker);
    // Under the lock: the caller takes the free lane chunk after chunk while the next one is
    // computed, or until chunk stop_at is, letting the lock go while it takes.
    void run_lane(int lane, std::unique_lock<std::mutex>& lock, std::size_t stop_at);
    // Under the lock: moves the window past what the taker and every lane are done with; whether
    // a worker should be woken for the room.
    bool advance();
    std::size_t place(std::size_t item) const { return (item / chunk_) % window_ * chunk_ + item % chunk_; }
    // Under the lock: whether a thread may start the next chunk now.
    bool may_claim() const { return next_ < chunks_ && next_ < taken_ + window_; }
    bool computed(std::size_t chunk) const { return chunk < next_ && done_[chunk % window_] != 0; }
    // Under the lock: the chunks the lane is wholly done with.
    std::size_t lane_chunks(int lane) const;
    // Under the lock: whether the lane has items left and the next one is computed.
    bool lane_can_go(int lane) const;
    // Under the lock: a free lane that can go, the furthest behind first; -1 when there is none.
    int free_lane() const;
    bool lanes_done() const { return lanes_left_ == 0; }
    // Under the lock: the taker waits for a chunk to be computed, the window to move or the lanes
    // to end.
    void wait_as_taker(std::unique_lock<std::mutex>& lock);

    std::size_t count_;
    std::size_t chunk_;
    std::size_t chunks_;
    std::size_t window_;
    ItemComputer& own_;
    LaneTaker* lane_taker_;
    ComputerFactory factory_;
    std::mutex mutex_;
    std::condition_variable claimable_;  // work for a worker, or the pool stops
    std::condition_variable finished_;   // a chunk was computed, or the lanes reached their end
    std::size_t next_ = 0;               // the first chunk nobody has started
    std::size_t released_ = 0;           // the chunks the taker has wholly released
    std::size_t acquired_ = static_cast<std::size_t>(-1); // the taker's last chunk found computed (its own)
    std::size_t taken_ = 0;              // the first chunk the taker or a lane is not yet done with
    std::vector<char> done_;             // per chunk in flight: its items are computed
    std::vector<std::size_t> lane_next_; // per lane: the next item it takes
    std::vector<char> lane_busy_;        // per lane: a thread is taking it
    int lanes_left_ = 0;                 // lanes that have not taken every item
    int sleeping_ = 0;                   // workers waiting for work
    int awake_ = 0;                      // workers computing or looking for work
    bool wake_pending_ = false;          // the taker woke a worker that has not yet woken
    bool taker_waits_ = false;
    bool stopping_ = false;
    // Worker i's thread is started by worker (i - 1) / 2, the first by the constructor.
    std::vector<std::thread> threads_;
};

} // namespace sievescan
