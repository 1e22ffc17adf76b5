#include "market_fixture.h"

#include <ledra/data_file.h>
#include <ledra/stock.h>

#include <testing/db_fixture_builder.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using ledra::DataFile;
using ledra::Date;
using ledra::Stock;
using testing_support::DbFixtureBuilder;

namespace srctest {

namespace {

std::vector<Date> weekdays_ending_2005() {
    std::vector<Date> days(Stock::Days);
    Date d(2005, 12, 30);
    for (int p = Stock::Days - 1; p >= 0; --p) {
        while (d.day_of_week() == 0 || d.day_of_week() == 6)
            --d;
        days[p] = d;
        --d;
    }
    return days;
}

using Day = DbFixtureBuilder::Day;

Day close_day(int close, int volume, int exr = 0) {
    return DbFixtureBuilder::traded(close, close + 1, close - 1, close, volume, 0, 5, 5, exr);
}

// Writes the calendar and, unless empty, the instruments; returns the file's path.
std::string write_market(bool with_instruments, const char* tag) {
    const std::vector<Date> days = weekdays_ending_2005();
    DbFixtureBuilder b;
    for (Date d : days)
        b.append_day(d.value());
    if (with_instruments) {
        auto add = [&](const char* code, Date delivery, int first, int last, int vcode = 5) {
            b.add_name(code, std::string("name ") + code);
            DbFixtureBuilder::Record r;
            r.code = code;
            r.delivery = delivery.value();
            r.first = days[first].value();
            r.last = last < 0 ? 0 : days[last].value();
            r.vcode = vcode;
            return b.add_record(r);
        };
        // Carrying closes: untraded at the window's start, a day without record at 8186.
        int r = add("1001", Date(), 8180, -1);
        b.set_day(r, 8180, DbFixtureBuilder::untraded());
        b.set_day(r, 8181, DbFixtureBuilder::untraded());
        b.set_day(r, 8182, DbFixtureBuilder::traded(98, 101, 97, 100, 10));
        b.set_day(r, 8183, DbFixtureBuilder::untraded());
        b.set_day(r, 8184, DbFixtureBuilder::untraded());
        b.set_day(r, 8185, DbFixtureBuilder::traded(108, 111, 107, 110, 20));
        b.set_day(r, 8187, DbFixtureBuilder::untraded());
        for (int p = 8188; p < 8192; ++p)
            b.set_day(r, p, DbFixtureBuilder::traded(118, 121, 117, 120, 30));
        // Volume unit 100.
        r = add("1002", Date(), 8188, -1, 7);
        b.set_day(r, 8188, close_day(50, 300));
        b.set_day(r, 8189, DbFixtureBuilder::untraded());
        b.set_day(r, 8190, close_day(60, 300));
        b.set_day(r, 8191, close_day(60, 300));
        // One share becomes two at 8188, a traded day.
        r = add("1003", Date(), 8186, -1);
        b.set_day(r, 8186, close_day(100, 10));
        b.set_day(r, 8187, close_day(100, 10));
        b.set_day(r, 8188, close_day(50, 20, 100));
        b.set_day(r, 8189, close_day(52, 20));
        // The same on a day without trade.
        r = add("1004", Date(), 8188, -1);
        b.set_day(r, 8188, close_day(100, 10));
        b.set_day(r, 8189, DbFixtureBuilder::untraded(100));
        b.set_day(r, 8190, close_day(52, 20));
        // Trades every day from 7000 but not from 8150 to 8169.
        r = add("1005", Date(), 7000, -1);
        for (int p = 7000; p < Stock::Days; ++p)
            b.set_day(r, p, p >= 8150 && p < 8170 ? DbFixtureBuilder::untraded() : close_day(500, 1));
        // The futures code 9901.
        r = add("9901", march(), march_first, march_last);
        for (int p = march_first; p <= march_last; ++p)
            b.set_day(r, p, close_day(100, 1));
        r = add("9901", june(), june_first, june_last);
        for (int p = june_first; p <= june_last; ++p)
            b.set_day(r, p, p == june_untraded ? DbFixtureBuilder::untraded() : close_day(103, 2));
        r = add("9901", september(), september_first, Stock::Days - 1);
        for (int p = september_first; p < Stock::Days; ++p)
            b.set_day(r, p, close_day(110, 3));
        r = add("9902", Date(1975, 3, 14), 0, 50);
        for (int p = 0; p <= 50; ++p)
            b.set_day(r, p, close_day(200, 1));
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/sources-" + tag + "." + std::to_string(::getpid()) + ".dat";
    EXPECT_TRUE(b.write(path));
    return path;
}

struct Market {
    std::string path;
    DataFile* file = nullptr;
};

Market& market() {
    static Market m;
    return m;
}

void use(const std::string& path, DataFile*& file) {
    DataFile* next = new DataFile(path);
    Stock::datafile = *next;
    ASSERT_EQ(Stock::reload(), 0);
    delete file;
    file = next;
}

class MarketEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        market().path = write_market(true, "market");
        use(market().path, market().file);
        ASSERT_EQ(Stock::date(Stock::Days - 1), Date(2005, 12, 30));
    }
    void TearDown() override { std::remove(market().path.c_str()); }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new MarketEnvironment);

} // namespace

Date march() {
    return Date(2005, 3, 11);
}
Date june() {
    return Date(2005, 6, 10);
}
Date september() {
    return Date(2005, 9, 9);
}

namespace {
std::string empty_path;
DataFile* empty_file = nullptr;
} // namespace

EmptyIndex::EmptyIndex() {
    empty_path = write_market(false, "empty");
    use(empty_path, empty_file);
}

EmptyIndex::~EmptyIndex() {
    use(market().path, market().file);
    std::remove(empty_path.c_str());
}

std::vector<float> values(const ledra::RealSequence& s, int from, int n) {
    std::vector<float> out;
    for (int p = from; p < from + n; ++p)
        out.push_back(s.is_inbound(p) && s.is_valid(p) ? s.get(p) : gap);
    return out;
}

} // namespace srctest
