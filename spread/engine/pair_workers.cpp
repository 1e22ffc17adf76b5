#include "engine/pair_workers.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace corspr {

int SearchProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Pairs a worker takes at once: workers meet on the lock, and wake the search thread, once per
// few pairs, not per pair.
constexpr std::size_t ChunkPairs = 16;
// A worker's stack: small enough that the C library keeps the stacks of a search's workers for
// the next search (a fresh stack of the default size costs the first touches of its pages again).
constexpr std::size_t WorkerStack = std::size_t(1) << 20;

} // namespace

PairWorkers::PairWorkers(std::size_t pairs, int workers, Compute compute)
    : pairs_(pairs), compute_(std::move(compute)),
      window_(4 * ChunkPairs * static_cast<std::size_t>(std::max(workers, 1))),
      slots_(window_ / ChunkPairs + 1), done_((pairs + ChunkPairs - 1) / ChunkPairs, 0) {
    for (Slot& slot : slots_) {
        slot.ends.resize(ChunkPairs);
        slot.failures.resize(ChunkPairs);
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WorkerStack);
    for (int w = 0; w < workers; ++w) {
        pthread_t thread;
        if (pthread_create(&thread, &attributes, &PairWorkers::start, this) != 0) break;
        threads_.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
}

PairWorkers::~PairWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    for (pthread_t thread : threads_)
        pthread_join(thread, nullptr);
}

void* PairWorkers::start(void* self) {
    auto* workers = static_cast<PairWorkers*>(self);
    int worker = 0;
    {
        std::lock_guard lock(workers->mutex_);
        worker = workers->started_++;
    }
    workers->work(worker);
    return nullptr;
}

void PairWorkers::compute_chunk(int worker, std::size_t chunk) {
    Slot& slot = slots_[chunk % slots_.size()];
    slot.signals.clear();
    const std::size_t first = chunk * ChunkPairs, end = std::min(pairs_, first + ChunkPairs);
    for (std::size_t i = first; i < end; ++i) {
        slot.failures[i - first] = nullptr;
        try {
            compute_(worker, i, slot.signals);
        } catch (...) {
            slot.failures[i - first] = std::current_exception();
        }
        slot.ends[i - first] = slot.signals.size();
    }
}

void PairWorkers::work(int worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        room_.wait(lock, [&] { return stopping_ || next_ >= pairs_ || next_ < taken_ + window_; });
        if (stopping_ || next_ >= pairs_) return;
        const std::size_t chunk = next_ / ChunkPairs;
        next_ = std::min(pairs_, next_ + ChunkPairs);
        lock.unlock();
        compute_chunk(worker, chunk);
        lock.lock();
        done_[chunk] = 1;
        if (waiting_ == chunk) ready_.notify_one();
    }
}

std::span<const PairSignal> PairWorkers::take(std::size_t i) {
    const std::size_t chunk = i / ChunkPairs;
    if (chunk != listing_) {
        listing_ = chunk;
        if (threads_.empty()) {
            // No worker could be started: the search thread computes the chunk itself.
            compute_chunk(0, chunk);
        } else {
            std::unique_lock lock(mutex_);
            // Every chunk before this one is listed: the window moves on by a chunk.
            taken_ = chunk * ChunkPairs;
            room_.notify_all();
            if (!done_[chunk]) {
                waiting_ = chunk;
                ready_.wait(lock, [&] { return done_[chunk] != 0; });
                waiting_ = NoChunk;
            }
        }
    }
    const Slot& slot = slots_[chunk % slots_.size()];
    const std::size_t k = i - chunk * ChunkPairs;
    if (slot.failures[k]) std::rethrow_exception(slot.failures[k]);
    const std::size_t begin = k == 0 ? 0 : slot.ends[k - 1];
    return {slot.signals.data() + begin, slot.ends[k] - begin};
}

} // namespace corspr
