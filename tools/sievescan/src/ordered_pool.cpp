#include "ordered_pool.h"

namespace sievescan {

OrderedPool::OrderedPool(std::size_t count, std::size_t slots, int workers, ItemComputer& own,
                         const ComputerFactory& factory)
    : count_(count), slots_(slots < 1 ? 1 : slots), own_(own), done_(slots_, 0) {
    for (int w = 0; w < workers; ++w)
        threads_.emplace_back([this, factory] { work(factory); });
}

OrderedPool::~OrderedPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    claimable_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void OrderedPool::work(const ComputerFactory& factory) {
    const std::unique_ptr<ItemComputer> computer = factory();
    if (!computer) return;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        claimable_.wait(lock, [this] { return stopping_ || next_ >= count_ || may_claim(); });
        if (stopping_ || next_ >= count_) return;
        const std::size_t item = next_++;
        lock.unlock();
        computer->compute(item, item % slots_);
        lock.lock();
        done_[item % slots_] = 1;
        finished_.notify_one();
    }
}

std::size_t OrderedPool::acquire(std::size_t item) {
    const std::size_t slot = item % slots_;
    std::unique_lock<std::mutex> lock(mutex_);
    if (next_ == item) {
        // Nobody is on it: the taker computes it rather than wait.
        ++next_;
        lock.unlock();
        own_.compute(item, slot);
        lock.lock();
        done_[slot] = 1;
    }
    finished_.wait(lock, [&] { return done_[slot] != 0; });
    return slot;
}

void OrderedPool::release(std::size_t item) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[item % slots_] = 0;
        taken_ = item + 1;
    }
    claimable_.notify_all();
}

} // namespace sievescan
