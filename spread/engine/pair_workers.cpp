#include "engine/pair_workers.h"

#include <algorithm>
#include <deque>
#include <pthread.h>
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

// Chunks per worker that may be computed ahead of the one being listed: a worker held up on its
// chunk (a busy machine takes its processor away) holds up the listing, and the others go on
// meanwhile instead of waiting for room. Past the table's limit of rows at most this much work is
// done for nothing.
constexpr std::size_t ChunksAhead = 4;

// The threads the searches' workers run on, kept from one search to the next: starting and ending
// a thread costs more than a search computes in a millisecond. A job handed over gets an idle
// thread at once, or a new one, so a search never waits for another search's workers.
class SearchThreads {
public:
    static SearchThreads& instance() {
        static SearchThreads threads;
        return threads;
    }

    // False when no thread could be found for the job.
    bool run(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        if (jobs_.size() >= idle_ && !start_thread()) return false;
        jobs_.push_back(std::move(job));
        wake_.notify_one();
        return true;
    }

    ~SearchThreads() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (pthread_t thread : threads_)
            pthread_join(thread, nullptr);
    }

private:
    SearchThreads() = default;

    bool start_thread() {
        // A small stack: the workers' frames are shallow.
        constexpr std::size_t Stack = std::size_t(1) << 20;
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, Stack);
        pthread_t thread;
        const bool started = pthread_create(
                                 &thread, &attributes,
                                 [](void* self) -> void* {
                                     static_cast<SearchThreads*>(self)->serve();
                                     return nullptr;
                                 },
                                 this) == 0;
        pthread_attr_destroy(&attributes);
        if (!started) return false;
        threads_.push_back(thread);
        ++idle_;
        return true;
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            --idle_;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            ++idle_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<pthread_t> threads_;
};

} // namespace

PairWorkers::PairWorkers(std::size_t pairs, int workers, Compute compute, std::size_t chunk_pairs)
    : pairs_(pairs), compute_(std::move(compute)), chunk_(std::max<std::size_t>(chunk_pairs, 1)),
      window_(ChunksAhead * chunk_ * static_cast<std::size_t>(std::max(workers, 1))), slots_(window_ / chunk_ + 1),
      done_((pairs + chunk_ - 1) / chunk_, 0) {
    for (Slot& slot : slots_) {
        slot.ends.resize(chunk_);
        slot.failures.resize(chunk_);
    }
    // Worker 0 is the search thread, which computes chunks whenever it would wait.
    for (int w = 1; w < workers; ++w) {
        {
            std::lock_guard lock(mutex_);
            ++workers_;
        }
        if (SearchThreads::instance().run([this, w] { work(w); })) continue;
        std::lock_guard lock(mutex_);
        --workers_;
        break;
    }
}

PairWorkers::~PairWorkers() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    room_.notify_all();
    ended_.wait(lock, [&] { return workers_ == 0; });
}

void PairWorkers::compute_chunk(int worker, std::size_t chunk) {
    Slot& slot = slots_[chunk % slots_.size()];
    slot.signals.clear();
    const std::size_t first = chunk * chunk_, end = std::min(pairs_, first + chunk_);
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
        if (stopping_ || next_ >= pairs_) break;
        const std::size_t chunk = next_ / chunk_;
        next_ = std::min(pairs_, next_ + chunk_);
        lock.unlock();
        compute_chunk(worker, chunk);
        lock.lock();
        done_[chunk] = 1;
        if (waiting_ == chunk) ready_.notify_one();
    }
    // The last thing a worker does with this object: the one waiting to destroy it may go on.
    if (--workers_ == 0) ended_.notify_all();
}

std::span<const PairSignal> PairWorkers::take(std::size_t i) {
    const std::size_t chunk = i / chunk_;
    if (chunk != listing_) {
        listing_ = chunk;
        std::unique_lock lock(mutex_);
        // Every chunk before this one is listed: the window moves on by a chunk.
        taken_ = chunk * chunk_;
        room_.notify_all();
        // Rather than wait, the search thread computes the next chunk no worker has taken: this
        // one when the workers have not reached it (they start late on a busy machine).
        while (!done_[chunk]) {
            if (next_ < pairs_ && next_ < taken_ + window_) {
                const std::size_t own = next_ / chunk_;
                next_ = std::min(pairs_, next_ + chunk_);
                lock.unlock();
                compute_chunk(0, own);
                lock.lock();
                done_[own] = 1;
                continue;
            }
            waiting_ = chunk;
            ready_.wait(lock, [&] { return done_[chunk] != 0; });
            waiting_ = NoChunk;
        }
    }
    const Slot& slot = slots_[chunk % slots_.size()];
    const std::size_t k = i - chunk * chunk_;
    if (slot.failures[k]) std::rethrow_exception(slot.failures[k]);
    const std::size_t begin = k == 0 ? 0 : slot.ends[k - 1];
    return {slot.signals.data() + begin, slot.ends[k] - begin};
}

} // namespace corspr
