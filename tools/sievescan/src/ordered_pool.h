#pragma once
// Items computed on several threads and taken back one by one in their own order.
//
// Items 0 .. count-1 are computed by worker threads and by the taking thread itself, each into one
// of `slots` places (item % slots): a worker runs at most that many items ahead of the taker, so
// results wait in bounded memory. The taker asks for each item in turn (acquire); an item no worker
// has started yet it computes itself, one a worker is on it waits for. After using the result it
// gives the place back (release).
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
    virtual void compute(std::size_t item, std::size_t slot) = 0;
};

class OrderedPool {
public:
    // Made on the worker's own thread, which then computes with it; null when that thread cannot
    // compute (it leaves its items to the others).
    using ComputerFactory = std::function<std::unique_ptr<ItemComputer>()>;

    // own: the taker's computer. The workers start at once.
    OrderedPool(std::size_t count, std::size_t slots, int workers, ItemComputer& own, const ComputerFactory& factory);
    // Stops the workers after the items they are on.
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // The place holding item's result, once computed. Items are acquired in order, each once.
    std::size_t acquire(std::size_t item);
    // The taker is done with the item's place.
    void release(std::size_t item);

private:
    void work(const ComputerFactory& factory);
    // Under the lock: the next item a thread may start, or count_ when there is none now.
    bool may_claim() const { return next_ < count_ && next_ < taken_ + slots_; }

    std::size_t count_;
    std::size_t slots_;
    ItemComputer& own_;
    std::mutex mutex_;
    std::condition_variable claimable_; // the window moved, or the pool stops
    std::condition_variable finished_;  // a worker finished an item
    std::size_t next_ = 0;              // the first item nobody has started
    std::size_t taken_ = 0;             // the first item not yet released
    std::vector<char> done_;            // per place: its item is computed
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace sievescan
