// What one pass of a batch over the price blocks costs per read, the file already in the page
// cache: each block read once, as a batch run in a fresh process reads each instrument once.
// - pread: one system call per piece, as the library reads (a range wrapping past the ring's end
//   is two pieces, at the block's end and at its start: preadv, which reads one run of the file,
//   cannot take both in one call);
// - mapped: the price blocks mapped read-only and shared for the pass, the records copied out;
//   the mapping, its page faults and its removal are counted in every pass, as a run pays them.
// Arguments: days per read (1: a daily list's row, 261: a contract's year, 8192: a whole history),
// whether the range wraps, and the threads reading (each its share of the blocks).
// BM_SlotYears: a futures slot holds contracts one after another; their four years read one
// contract at a time, or in one read.
#include <ledra/data_file.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ledra::DataFile;

namespace {

constexpr int Blocks = 1000;
constexpr long Record = sizeof(ledra::P4VE);

// A file of the database's layout with every price block written, made once for the program.
class PriceFile {
public:
    PriceFile()
    {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/price-reads-bench.XXXXXX";
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) std::abort();
        std::vector<unsigned char> block(DataFile::BlockSize);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7 + 3);
        if (::pwrite(fd_, block.data(), 4096, DataFile::PriceOffset - 4096) != 4096) std::abort();
        for (int b = 0; b < Blocks; ++b)
            if (::pwrite(fd_, block.data(), block.size(), DataFile::block_offset(b)) != DataFile::BlockSize)
                std::abort();
    }
    ~PriceFile()
    {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

PriceFile& price_file()
{
    static PriceFile file;
    return file;
}

enum class Way { Pread, Mapped };

// The pieces of one read of `days` days: the ring's last places and its first ones when it wraps.
struct Pieces {
    long first_place, first_count, second_place, second_count;
};

Pieces pieces(int days, bool wraps)
{
    if (!wraps) return {DataFile::Days - days, days, 0, 0};
    const int head = days / 2;
    return {DataFile::Days - head, head, 0, days - head};
}

void read_blocks(Way way, int fd, const unsigned char* map, int from, int to, const Pieces& p,
                 std::vector<unsigned char>& buffer)
{
    unsigned char* out = buffer.data();
    for (int b = from; b < to; ++b) {
        const long base = DataFile::block_offset(b);
        const long a = base + p.first_place * Record, n = p.first_count * Record;
        const long c = base + p.second_place * Record, m = p.second_count * Record;
        switch (way) {
        case Way::Pread:
            if (::pread(fd, out, n, a) != n) std::abort();
            if (m && ::pread(fd, out + n, m, c) != m) std::abort();
            break;
        case Way::Mapped:
            std::memcpy(out, map + (a - DataFile::PriceOffset), static_cast<std::size_t>(n));
            if (m) std::memcpy(out + n, map + (c - DataFile::PriceOffset), static_cast<std::size_t>(m));
            break;
        }
        benchmark::DoNotOptimize(out[0]);
    }
}

void BM_PriceReads(benchmark::State& state, Way way)
{
    const int days = static_cast<int>(state.range(0));
    const bool wraps = state.range(1) != 0;
    const int threads = static_cast<int>(state.range(2));
    const int fd = price_file().fd();
    const Pieces p = pieces(days, wraps);
    const std::size_t span = static_cast<std::size_t>(Blocks) * DataFile::BlockSize;
    std::vector<std::vector<unsigned char>> buffers(threads, std::vector<unsigned char>(days * Record));
    for (auto _ : state) {
        const unsigned char* map = nullptr;
        if (way == Way::Mapped) {
            void* m = ::mmap(nullptr, span, PROT_READ, MAP_SHARED, fd, DataFile::PriceOffset);
            if (m == MAP_FAILED) std::abort();
            map = static_cast<const unsigned char*>(m);
        }
        if (threads == 1) {
            read_blocks(way, fd, map, 0, Blocks, p, buffers[0]);
        } else {
            std::vector<std::thread> team;
            for (int t = 0; t < threads; ++t)
                team.emplace_back([&, t] {
                    read_blocks(way, fd, map, Blocks * t / threads, Blocks * (t + 1) / threads, p, buffers[t]);
                });
            for (auto& t : team) t.join();
        }
        if (map) ::munmap(const_cast<unsigned char*>(map), span);
    }
    state.SetItemsProcessed(state.iterations() * Blocks);
    state.counters["ns_per_read"] = benchmark::Counter(static_cast<double>(state.iterations()) * Blocks,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SlotYears(benchmark::State& state)
{
    const bool joined = state.range(0) != 0;
    const int fd = price_file().fd();
    constexpr int Year = 261, Years = 4;
    std::vector<unsigned char> buffer(Year * Years * Record);
    for (auto _ : state)
        for (int b = 0; b < Blocks; ++b) {
            const long first = DataFile::block_offset(b) + (DataFile::Days - Year * Years) * Record;
            if (joined) {
                if (::pread(fd, buffer.data(), buffer.size(), first) != static_cast<ssize_t>(buffer.size()))
                    std::abort();
            } else {
                for (int y = 0; y < Years; ++y)
                    if (::pread(fd, buffer.data() + y * Year * Record, Year * Record, first + y * Year * Record) !=
                        Year * Record)
                        std::abort();
            }
            benchmark::DoNotOptimize(buffer[0]);
        }
    state.counters["ns_per_slot"] = benchmark::Counter(static_cast<double>(state.iterations()) * Blocks,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SlotYears)->ArgName("joined")->Arg(0)->Arg(1);

void cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"days", "wraps", "threads"});
    for (int days : {1, 261, 8192})
        for (int wraps : {0, 1})
            if (days > 1 || !wraps) b->Args({days, wraps, 1});
    b->Args({1, 0, 6});
    b->Args({261, 0, 6});
    b->UseRealTime();
}

BENCHMARK_CAPTURE(BM_PriceReads, pread, Way::Pread)->Apply(cases);
BENCHMARK_CAPTURE(BM_PriceReads, mapped, Way::Mapped)->Apply(cases);

} // namespace

BENCHMARK_MAIN();
