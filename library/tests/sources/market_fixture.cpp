/*
 * Supplies the source tests with their market and can swap it for one without instruments. An
 * environment registered at start-up checks the prepared database and remembers its path;
 * EmptyIndex then switches the library to an empty file and back. The library has one current data
 * file, so a switch affects the whole process, and only one EmptyIndex may exist at a time.
 */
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
    // Filled from the last position backwards, so that 30 December 2005 lands on it whatever the
    // length of the calendar.
    for (int p = Stock::Days - 1; p >= 0; --p) {
        while (d.day_of_week() == 0 || d.day_of_week() == 6)
            --d;
        days[p] = d;
        --d;
    }
    return days;
}

// The same calendar without any instrument, for the walks over an empty index; returns the
// file's path.
std::string write_empty_market() {
    DbFixtureBuilder b;
    for (Date d : weekdays_ending_2005())
        b.append_day(d.value());
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test runs in parallel from writing the same file.
    std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/sources-empty." + std::to_string(::getpid()) + ".dat";
    EXPECT_TRUE(b.write(path));
    return path;
}

struct Market {
    std::string path;
    // Null until an EmptyIndex first ends; before that the library uses the database it opened
    // itself.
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
    // The previous file is deleted only once Stock has reloaded from the new one.
    delete file;
    file = next;
}

// The market is the database the test runner built from market.desc and the library opened
// when it loaded.
class MarketEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* path = std::getenv("STOCKDATAPATH");
        // Must come before the assignment, since a std::string cannot be made from a null pointer.
        ASSERT_NE(path, nullptr);
        market().path = path;
        ASSERT_EQ(Stock::date(Stock::Days - 1), Date(2005, 12, 30));
    }
};

// Initialising this variable registers the environment before main runs; GoogleTest then owns the
// object.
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
    empty_path = write_empty_market();
    use(empty_path, empty_file);
}

EmptyIndex::~EmptyIndex() {
    // The market is opened again before the empty file is removed.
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
