#pragma once
// What the long jobs' benchmarks share: the figures of a job beside its floor and goal, and the
// floor of one run of the position method.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <time.h>
#include <vector>

namespace bench {

// The memory a piece of work takes: the process's peak resident size is set back to what it
// holds now, and peak_mb() is how far the peak rose above that since.
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        base_kb_ = read_kb("VmRSS:");
    }
    double peak_mb() const { return static_cast<double>(read_kb("VmHWM:") - base_kb_) / 1024.0; }

private:
    static long read_kb(const char* field) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == field) {
                long kb = 0;
                status >> kb;
                return kb;
            }
        return 0;
    }
    long base_kb_ = 0;
};

// The processor time of this whole process so far, in seconds (every thread's).
inline double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double wall_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The floor of one method run: a position that turns when the price has gone back by `turn`
// steps of 1/n of the price from its extreme since the last turn, its profit counted at every
// turn and at the end. The same walk over the same bars the method makes, without its records.
inline double step_walk(const std::vector<double>& closes, int n) {
    if (closes.empty()) return 0;
    const double part = n > 0 ? 1.0 / n : 0.01;
    constexpr double turn = 3;
    double extreme = closes[0], entry = closes[0], profit = 0;
    int side = 1;
    for (double c : closes) {
        const double step = c * part;
        if (side > 0) {
            if (c > extreme) extreme = c;
            if (c < extreme - turn * step) {
                profit += c - entry;
                entry = extreme = c;
                side = -1;
            }
        } else {
            if (c < extreme) extreme = c;
            if (c > extreme + turn * step) {
                profit += entry - c;
                entry = extreme = c;
                side = 1;
            }
        }
    }
    return profit + side * (closes.back() - entry);
}

// Figures of one run of a job over `units` units of work.
inline void report(benchmark::State& state, double wall_s, double cpu_s, double units, double floor_s, double peak_mb,
                   const char* unit, double goal_ns) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["workers"] = static_cast<double>(state.range(0));
    state.counters["cpu_s"] = cpu_s / iterations;
    state.counters[std::string("cpu_ns_per_") + unit] = cpu_s / iterations / units * 1e9;
    state.counters[std::string("wall_ns_per_") + unit] = wall_s / iterations / units * 1e9;
    state.counters[std::string("floor_ns_per_") + unit] = floor_s / iterations / units * 1e9;
    state.counters["cpu_over_floor"] = floor_s > 0 ? cpu_s / floor_s : 0;
    state.counters["wall_over_cpu"] = cpu_s > 0 ? wall_s / cpu_s : 0;
    state.counters["peak_mb"] = peak_mb;
    char label[200];
    if (goal_ns > 0)
        std::snprintf(label, sizeof label, "goal: cpu <= 3x floor and <= %.0f ns per %s; on 6 workers wall <= cpu/4",
                      goal_ns, unit);
    else
        std::snprintf(label, sizeof label, "goal: cpu <= 3x floor per %s; on 6 workers wall <= cpu/4", unit);
    state.SetLabel(label);
}

// What this machine gives the workers goal at the moment of the run: the floor's kind of plain
// arithmetic (step walks over one series) split evenly over `workers` threads at once, its wall
// time over the processor time of the whole on one thread; best of three of each, interleaved, so
// that both meet the machine alike. A job whose wall_over_one_worker_cpu is near this figure loses
// nothing to its own sharing out of the work; where this figure is above 0.25, so is the goal.
inline double machine_wall_over_one_cpu(int workers) {
    std::vector<double> closes(750);
    double price = 1000;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        price *= 1 + static_cast<double>(static_cast<int>((i * 7919) % 2001) - 1000) / 50000.0;
        closes[i] = price;
    }
    constexpr int walks = 36000; // about 50 ms on one thread
    const auto walk_part = [&](int part, double& sink) {
        for (int w = part; w < walks; w += workers)
            sink += step_walk(closes, 100 + w % 291 * 10);
    };
    double one_cpu = 1e9, many_wall = 1e9;
    for (int round = 0; round < 3; ++round) {
        double sink = 0;
        timespec from{}, to{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
        for (int part = 0; part < workers; ++part)
            walk_part(part, sink);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
        one_cpu = std::min(one_cpu, static_cast<double>(to.tv_sec - from.tv_sec) +
                                        static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-9);
        std::vector<double> sinks(static_cast<std::size_t>(workers) * 8); // a cache line apart
        const double t0 = wall_seconds();
        std::vector<std::thread> threads;
        for (int part = 0; part < workers; ++part)
            threads.emplace_back([&, part] { walk_part(part, sinks[static_cast<std::size_t>(part) * 8]); });
        for (std::thread& thread : threads)
            thread.join();
        many_wall = std::min(many_wall, wall_seconds() - t0);
        benchmark::DoNotOptimize(sink);
        benchmark::DoNotOptimize(sinks.data());
    }
    return one_cpu > 0 ? many_wall / one_cpu : 0;
}

// The workers goal's own figure, on a run on several workers: its wall time per unit over the
// processor time per unit of the same job's run on one worker, which a benchmark registers (and
// so runs) first and keeps in one_worker_cpu_ns; beside it, what the machine gives at that moment.
inline void versus_one_worker(benchmark::State& state, const char* unit, double& one_worker_cpu_ns) {
    const double cpu = state.counters[std::string("cpu_ns_per_") + unit];
    const double wall = state.counters[std::string("wall_ns_per_") + unit];
    if (state.range(0) == 1)
        one_worker_cpu_ns = cpu;
    else if (one_worker_cpu_ns > 0) {
        state.counters["wall_over_one_worker_cpu"] = wall / one_worker_cpu_ns;
        state.counters["machine_wall_over_one_cpu"] = machine_wall_over_one_cpu(static_cast<int>(state.range(0)));
    }
}

// Runs the job once per iteration (false: it did not complete), then its floor, and reports both.
// A job whose units each read their prices from the file also gives `reads`, those reads alone
// done plainly, timed after the floor in the same iterations: its figures then show them per unit
// (read_floor_ns_per_<unit>) and the job over its reads and arithmetic together
// (cpu_over_read_and_arithmetic); the goal stays that of the arithmetic alone.
template <class Job, class Floor, class Reads>
void measure(benchmark::State& state, Job&& job, Floor&& floor, Reads&& reads, double units, const char* unit,
             double goal_ns) {
    constexpr bool has_reads = !std::is_null_pointer_v<std::remove_cvref_t<Reads>>;
    double wall_s = 0, cpu_s = 0, floor_s = 0, reads_s = 0, peak_mb = 0;
    for (auto _ : state) {
        bench::PeakMemory memory;
        const double cpu0 = bench::process_cpu_seconds();
        const double t0 = bench::wall_seconds();
        if (!job()) {
            state.SkipWithError("the run did not complete");
            return;
        }
        wall_s += bench::wall_seconds() - t0;
        cpu_s += bench::process_cpu_seconds() - cpu0;
        peak_mb = std::max(peak_mb, memory.peak_mb());
        const double f0 = bench::process_cpu_seconds();
        floor();
        floor_s += bench::process_cpu_seconds() - f0;
        if constexpr (has_reads) {
            const double r0 = bench::process_cpu_seconds();
            reads();
            reads_s += bench::process_cpu_seconds() - r0;
        }
    }
    report(state, wall_s, cpu_s, units, floor_s, peak_mb, unit, goal_ns);
    if constexpr (has_reads) {
        state.counters[std::string("read_floor_ns_per_") + unit] =
            reads_s / static_cast<double>(state.iterations()) / units * 1e9;
        state.counters["cpu_over_read_and_arithmetic"] = floor_s + reads_s > 0 ? cpu_s / (floor_s + reads_s) : 0;
    }
    // One instance per call site (its lambdas' types), so each job keeps its own one-worker figure.
    static double one_worker_cpu_ns = 0;
    versus_one_worker(state, unit, one_worker_cpu_ns);
}

template <class Job, class Floor>
void measure(benchmark::State& state, Job&& job, Floor&& floor, double units, const char* unit, double goal_ns) {
    measure(state, std::forward<Job>(job), std::forward<Floor>(floor), nullptr, units, unit, goal_ns);
}

} // namespace bench
