#pragma once
// Items computed on several threads and taken back one by one in their own order.
//
// Items 0 .. count-1 are computed in chunks of consecutive items by worker threads and by the
// taking thread itself, each item into a place of its own among `places` (chunk_size times the
// chunks in flight): a worker runs at most that many items ahead of the taker, so results wait in
// bounded memory. The taker asks for each item in turn (acquire); a chunk no worker has started
// yet it computes itself, one a worker is on it waits for. After using an item's result it gives
// the place back (release). Chunks keep the threads from meeting for every small item.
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

class OrderedPool {
public:
    // Made on the worker's own thread, which then computes with it; null when that thread cannot
    // compute (it leaves its items to the others).
    using ComputerFactory = std::function<std::unique_ptr<ItemComputer>()>;

    // own: the taker's computer. The workers start at once.
    OrderedPool(std::size_t count, std::size_t chunk_size, std::size_t chunks_in_flight, int workers, ItemComputer& own,
                const ComputerFactory& factory);
    // Stops the workers after the chunks they are on.
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // The places the results go to: chunk_size times chunks_in_flight.
    std::size_t places() const { return chunk_ * window_; }
    // The place holding item's result, once computed. Items are acquired in order, each once.
    std::size_t acquire(std::size_t item);
    // The taker is done with the item's place.
    void release(std::size_t item);

private:
    void work(const ComputerFactory& factory);
    void compute_chunk(ItemComputer& computer, std::size_t chunk);
    std::size_t place(std::size_t item) const { return (item / chunk_) % window_ * chunk_ + item % chunk_; }
    // Under the lock: whether a thread may start the next chunk now.
    bool may_claim() const { return next_ < chunks_ && next_ < taken_ + window_; }

    std::size_t count_;
    std::size_t chunk_;
    std::size_t chunks_;
    std::size_t window_;
    ItemComputer& own_;
    std::mutex mutex_;
    std::condition_variable claimable_; // the window moved, or the pool stops
    std::condition_variable finished_;  // a worker finished a chunk
    std::size_t next_ = 0;              // the first chunk nobody has started
    std::size_t taken_ = 0;             // the first chunk not yet wholly released
    std::vector<char> done_;            // per chunk in flight: its items are computed
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace sievescan
