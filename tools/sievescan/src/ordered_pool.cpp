#include "ordered_pool.h"

#include <algorithm>

namespace sievescan {

OrderedPool::OrderedPool(std::size_t count, std::size_t chunk_size, std::size_t chunks_in_flight, int workers,
                         ItemComputer& own, const ComputerFactory& factory)
    : count_(count), chunk_(std::max<std::size_t>(chunk_size, 1)), chunks_((count + chunk_ - 1) / chunk_),
      window_(std::max<std::size_t>(chunks_in_flight, 1)), own_(own), done_(window_, 0) {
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

void OrderedPool::compute_chunk(ItemComputer& computer, std::size_t chunk) {
    const std::size_t end = std::min(count_, (chunk + 1) * chunk_);
    for (std::size_t item = chunk * chunk_; item < end; ++item)
        computer.compute(item, place(item));
}

void OrderedPool::work(const ComputerFactory& factory) {
    const std::unique_ptr<ItemComputer> computer = factory();
    if (!computer) return;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        claimable_.wait(lock, [this] { return stopping_ || next_ >= chunks_ || may_claim(); });
        if (stopping_ || next_ >= chunks_) return;
        const std::size_t chunk = next_++;
        lock.unlock();
        compute_chunk(*computer, chunk);
        lock.lock();
        done_[chunk % window_] = 1;
        finished_.notify_one();
    }
}

std::size_t OrderedPool::acquire(std::size_t item) {
    const std::size_t chunk = item / chunk_;
    std::unique_lock<std::mutex> lock(mutex_);
    if (next_ == chunk) {
        // Nobody is on it: the taker computes it rather than wait.
        ++next_;
        lock.unlock();
        compute_chunk(own_, chunk);
        lock.lock();
        done_[chunk % window_] = 1;
    }
    finished_.wait(lock, [&] { return done_[chunk % window_] != 0; });
    return place(item);
}

void OrderedPool::release(std::size_t item) {
    // A chunk's places are free once its last item is released.
    if ((item + 1) % chunk_ != 0 && item + 1 != count_) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[(item / chunk_) % window_] = 0;
        taken_ = item / chunk_ + 1;
        // Room for a few chunks: one worker is enough, and it takes them one after another.
        // Waking them all for every chunk set them queueing on the lock to find nothing to do.
        wake = next_ + std::min<std::size_t>(4, window_) <= taken_ + window_ || taken_ == chunks_;
    }
    if (wake) claimable_.notify_one();
}

} // namespace sievescan
