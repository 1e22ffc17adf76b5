// Speed of the database's hot paths: text readers, code ordering, day encoding, index lookup
// reading a whole price window and writing the tables back.
#include <ledra/stock_modify.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ledra;

namespace {

void BM_DateReader(benchmark::State& state)
{
    const char* texts[] = {"991231", "19991231", "99/12/31", "2005-03-11"};
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Date(texts[i++ & 3]));
}
BENCHMARK(BM_DateReader);

void BM_CodeOrdering(benchmark::State& state)
{
    StockCode a("1301"), b("130"), c("abcd"), d("ABCE");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a - b);
        benchmark::DoNotOptimize(c - d);
    }
}
BENCHMARK(BM_CodeOrdering);

void BM_EncodeDay(benchmark::State& state)
{
    RealP4VE day;
    day.open = 101;
    day.high = 103.5;
    day.low = 100;
    day.close = 102.25;
    day.volume = 123000;
    P4VE out;
    for (auto _ : state) benchmark::DoNotOptimize(day.put(out));
}
BENCHMARK(BM_EncodeDay);

// A database of its own: an empty file made here, filled through the writer with one year of
// days and a few hundred instruments, then read back.
class Filled : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        if (ready_) return;
        char name[] = "/tmp/ledra-bench.XXXXXX";
        int fd = ::mkstemp(name);
        std::vector<unsigned char> zeros(DataFile::PriceOffset, 0);
        std::fill(zeros.begin() + DataFile::IndexOffset, zeros.begin() + DataFile::NamesOffset, 0xFF);
        if (fd < 0 || ::write(fd, zeros.data(), zeros.size()) != static_cast<ssize_t>(zeros.size())) std::abort();
        ::close(fd);
        path_ = name;
        file_ = std::make_unique<DataFile>(path_);
        Stock::datafile = *file_;
        Stock::reload();
        for (Date d(2005, 1, 4); d < Date(2005, 12, 31); d = d + 1)
            if (d.day_of_week() % 6) StockModify::new_date(d, nullptr, nullptr);
        StockModify s;
        for (int k = 0; k < 300; ++k) {
            StockNameRec n{};
            n.code = StockCode(std::to_string(1301 + k).c_str());
            StockIndexRec r{};
            r.namepos = static_cast<std::uint16_t>(StockModify::insert_name(n));
            r.pexp = r.vexp = 10;
            r.first = Stock::earliest_date();
            r.market = 't';
            s.insert(r);
            for (int p = Stock::Days - 250; p < Stock::Days; ++p) {
                RealP4VE day;
                day.open = day.high = day.low = day.close = 1000 + p % 50;
                day.volume = 1000;
                P4VE out;
                s.prepare_modifier(out, day);
                s.modify_price(p, out);
            }
        }
        ready_ = true;
    }
    static void TearDownAll()
    {
        if (!ready_) return;
        Stock::reload(); // forget the changes: nothing is written back at exit
        Stock::datafile = DataFile(std::string());
        file_.reset();
        ::unlink(path_.c_str());
    }

protected:
    static inline bool ready_ = false;
    static inline std::string path_;
    static inline std::unique_ptr<DataFile> file_;
};

BENCHMARK_F(Filled, SelectByProperty)(benchmark::State& state)
{
    StockProperty prop;
    prop.set_code("1550.t");
    Stock s;
    for (auto _ : state) benchmark::DoNotOptimize(static_cast<bool>(s.select(prop)));
}

BENCHMARK_F(Filled, ReadWholeWindow)(benchmark::State& state)
{
    StockProperty prop;
    prop.set_code("1550");
    Stock s;
    s.select(prop);
    for (auto _ : state) benchmark::DoNotOptimize(s.read(0, Stock::Days).end());
}

// Writing back a full set of changed tables (calendar, index and names, about 7 MB), as a
// writing command does at its end.
BENCHMARK_DEFINE_F(Filled, FlushTables)(benchmark::State& state)
{
    for (auto _ : state) {
        Stock::calendar.mark_modified();
        Stock::index.mark_modified();
        Stock::names.mark_modified();
        if (Stock::flush_tables() < 0) state.SkipWithError("flush failed");
    }
}
BENCHMARK_REGISTER_F(Filled, FlushTables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Filled::TearDownAll();
    benchmark::Shutdown();
    return 0;
}
