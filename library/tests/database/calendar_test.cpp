#include "db_test_support.h"

#include <ledra/calendar.h>
#include <ledra/data_file.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ledra;
using dbtest::DbFixtureBuilder;

namespace {

class CalendarTest : public ::testing::Test {
protected:
    std::string write(const DbFixtureBuilder& b)
    {
        std::string path = dir.file("cal" + std::to_string(serial++) + ".dat");
        b.write(path);
        return path;
    }
    dbtest::TempDir dir;
    int serial = 0;
};

TEST_F(CalendarTest, ThreeDaysAreStoredChainedAndReadBack)
{
    DbFixtureBuilder b;
    const Date days[3] = {Date(2005, 1, 4), Date(2005, 1, 5), Date(2005, 1, 6)};
    for (Date d : days) b.append_day(d.value());
    std::string path = write(b);

    // The stored bytes are the chain: s[0] = p[0], s[i] = p[i] ^ p[i-1].
    auto bytes = dbtest::read_bytes(path);
    unsigned char plain[8] = {};
    for (int i = 0; i < 3; ++i) {
        plain[2 * i] = days[i].value() & 0xFF;
        plain[2 * i + 1] = days[i].value() >> 8;
    }
    EXPECT_EQ(bytes[0], plain[0]);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(bytes[i], plain[i] ^ plain[i - 1]) << i;
    EXPECT_EQ(bytes[6], plain[5]) << "the chain carries the last date into the first zero";
    EXPECT_EQ(bytes[8], 0);

    DataFile file(path);
    auto cal = std::make_unique<Calendar>(file);
    EXPECT_EQ(cal->get_next_pos(), 3);
    EXPECT_EQ(cal->get_last_pos(), 2);
    EXPECT_FALSE(cal->date(0));
    EXPECT_FALSE(cal->date(8188));
    EXPECT_EQ(cal->date(8189), days[0]);
    EXPECT_EQ(cal->date(8191), days[2]);
    EXPECT_EQ(cal->latest_date(), days[2]);
    EXPECT_EQ(cal->earliest_date(), days[0]);
    EXPECT_EQ(cal->datepos(days[1]), 8190);
    EXPECT_EQ(cal->datepos(Date(2005, 1, 7)), -1);
    EXPECT_EQ(cal->datepos_eq_or_next(Date(2005, 1, 7)), -1);
    EXPECT_EQ(cal->datepos_eq_or_next(Date(2005, 1, 1)), 8189);
    EXPECT_EQ(cal->datepos_eq_or_prev(Date(2005, 1, 9)), 8191);
    // Before the oldest day the scan stops on the last empty position while the ring has room.
    EXPECT_EQ(cal->datepos_eq_or_prev(Date(2004, 12, 1)), 8188);
    for (int r : {cal->datepos(Date()), cal->datepos_eq_or_prev(Date()), cal->datepos_eq_or_next(Date())})
        EXPECT_EQ(r, -1) << "the date 0 is never a trading day";
}

TEST_F(CalendarTest, EmptyAndFullRings)
{
    std::string empty_path = write(DbFixtureBuilder());
    DataFile empty_file(empty_path);
    auto empty = std::make_unique<Calendar>(empty_file);
    EXPECT_EQ(empty->get_next_pos(), 0);
    EXPECT_FALSE(empty->latest_date());
    EXPECT_FALSE(empty->earliest_date());

    // A full ring whose oldest day sits in slot 100.
    DbFixtureBuilder b;
    b.set_ring_start(100);
    Date d(1980, 1, 1);
    for (int i = 0; i < 8192; ++i, d = d + 1)
        b.append_day(d.value());
    std::string path = write(b);
    DataFile file(path);
    auto cal = std::make_unique<Calendar>(file);
    EXPECT_EQ(cal->get_next_pos(), 100);
    EXPECT_EQ(cal->date(0), Date(1980, 1, 1));
    for (int p : {-1, -8192, 8192, 8292})
        EXPECT_FALSE(cal->date(p)) << "position " << p << " lies outside the ring";
    EXPECT_EQ(cal->datepos_eq_or_prev(Date(1979, 12, 31)), -1);
    EXPECT_EQ(cal->datepos_eq_or_prev(Date(1980, 1, 2)), 1);

    // Appending overwrites the oldest slot: every position moves by one.
    Date newest = cal->latest_date();
    Date second = cal->date(1);
    EXPECT_EQ(cal->append(newest + 1), 101);
    EXPECT_EQ(cal->date(0), second);
    EXPECT_EQ(cal->date(8190), newest);
    EXPECT_TRUE(cal->is_modified());
    EXPECT_EQ(cal->purge_last(), 100);
    EXPECT_EQ(cal->date(8191), newest);
    EXPECT_FALSE(cal->date(0)) << "the overwritten oldest day does not come back";
}

// The lookups by date, as a walk over the positions finds them: the first day on or after a date
// from the oldest on, the last day on or before it from the newest back.
int walked_eq_or_next(const Calendar& cal, Date d)
{
    for (int p = 0; p < Calendar::Size; ++p)
        if (!(cal.date(p) < d)) return p;
    return -1;
}

int walked_eq_or_prev(const Calendar& cal, Date d)
{
    for (int p = Calendar::Size - 1; p >= 0; --p)
        if (!(d < cal.date(p))) return p;
    return -1;
}

int walked_first_day_from(const Calendar& cal, int pos)
{
    while (pos < Calendar::Size && !cal.date(pos)) ++pos;
    return pos;
}

// The positions around a ring's edges and its oldest day, where a first day is looked for.
std::vector<int> probed_positions(const Calendar& cal)
{
    std::vector<int> positions = {0, 1, Calendar::Size - 2, Calendar::Size - 1};
    const int oldest = walked_first_day_from(cal, 0);
    for (int p : {oldest - 1, oldest, oldest + 1, oldest + 97})
        if (p >= 0 && p < Calendar::Size) positions.push_back(p);
    return positions;
}

TEST_F(CalendarTest, LookupsByDateFindWhatAWalkFinds)
{
    struct Case {
        const char* what;
        int start;             // ring slot of the oldest day
        int days;              // days appended, one a weekday apart
        int disorder_position; // a position given a day out of order, -1 for none
    } cases[] = {
        {"an empty ring", 0, 0, -1},
        {"a few days", 0, 3, -1},
        {"a ring partly filled, starting mid-file", 5000, 4000, -1},
        {"a full ring wrapping past the file's end", 100, 8192, -1},
        {"a damaged ring with one day out of order", 100, 8192, 4000},
    };
    for (const auto& c : cases) {
        DbFixtureBuilder b;
        b.set_ring_start(c.start);
        Date d(1980, 1, 1);
        for (int i = 0; i < c.days; ++i, d = d + (i % 5 == 0 ? 3 : 1))
            b.append_day(d.value());
        if (c.disorder_position >= 0)
            b.set_slot_date(b.slot_of_position(8192 - c.days + c.disorder_position), Date(2060, 1, 1).value());
        std::string path = write(b);
        DataFile file(path);
        auto cal = std::make_unique<Calendar>(file);
        std::vector<Date> probes = {Date(1979, 12, 31), Date(2071, 1, 1), Date(2060, 1, 1)};
        for (int p = 0; p < Calendar::Size; p += 97)
            if (Date day = cal->date(p)) probes.insert(probes.end(), {day, day + 1, day - 1});
        for (Date probe : probes) {
            EXPECT_EQ(cal->datepos_eq_or_next(probe), walked_eq_or_next(*cal, probe)) << c.what << ' ' << probe;
            EXPECT_EQ(cal->datepos_eq_or_prev(probe), walked_eq_or_prev(*cal, probe)) << c.what << ' ' << probe;
        }
        for (int p : probed_positions(*cal))
            EXPECT_EQ(cal->first_day_from(p), walked_first_day_from(*cal, p)) << c.what << " from " << p;
        // The newest day taken back empties the oldest position.
        if (c.days > 0) {
            auto purged = std::make_unique<Calendar>(*cal);
            purged->purge_last();
            for (int p : probed_positions(*purged))
                EXPECT_EQ(purged->first_day_from(p), walked_first_day_from(*purged, p))
                    << c.what << " purged, from " << p;
        }
        // A day appended before the newest (the writer never does it) puts the ring out of order.
        if (c.days > 0) {
            cal->append(cal->latest_date() - 10);
            for (Date probe : probes) {
                EXPECT_EQ(cal->datepos_eq_or_next(probe), walked_eq_or_next(*cal, probe)) << c.what << " appended";
                EXPECT_EQ(cal->datepos_eq_or_prev(probe), walked_eq_or_prev(*cal, probe)) << c.what << " appended";
            }
            for (int p : probed_positions(*cal))
                EXPECT_EQ(cal->first_day_from(p), walked_first_day_from(*cal, p)) << c.what << " appended, from " << p;
        }
    }
}

TEST_F(CalendarTest, FlushWritesTheChainAndKeepsTheRing)
{
    std::string path = write(DbFixtureBuilder());
    DataFile file(path);
    {
        auto cal = std::make_unique<Calendar>(file);
        cal->append(Date(2005, 1, 4));
        cal->append(Date(2005, 1, 5));
        auto copy = std::make_unique<Calendar>(*cal);
        copy->append(Date(2005, 1, 6));
        copy.reset(); // a copy never writes
        EXPECT_EQ(dbtest::read_bytes(path)[0], 0);
        EXPECT_GT(cal->flush(), 0);
        EXPECT_FALSE(cal->is_modified());
        EXPECT_EQ(cal->latest_date(), Date(2005, 1, 5)) << "the ring stays usable after a flush";
        EXPECT_EQ(cal->flush(), 0) << "nothing changed since";
    }
    DbFixtureBuilder want;
    want.append_day(Date(2005, 1, 4).value());
    want.append_day(Date(2005, 1, 5).value());
    auto bytes = dbtest::read_bytes(path);
    auto expected = want.bytes();
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 0x4000, bytes.begin()));
}

} // namespace
