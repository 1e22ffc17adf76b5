/*
 * Builds a database file image from a calendar, names, instrument records and day prices, added
 * either by direct calls or from a line-based text description. The adding methods only collect
 * entries; bytes() lays them out at fixed offsets, and write() saves the result. Name positions
 * are worked out at that point, because each added name can shift the sorted order.
 * from_description also chooses price slots and unit codes itself, while direct callers supply the
 * codes and may supply the slots.
 */
#include <testing/db_fixture_builder.h>

#include <platform/text_encoding.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace testing_support {

namespace {

void put16(std::vector<unsigned char>& b, long at, std::uint16_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}

void put32(std::vector<unsigned char>& b, long at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

void xor_chain(std::vector<unsigned char>& b, long at, long size) {
    // Runs backwards so that the byte before is still plain when it is used: 01 03 07 becomes 01
    // 02 04. Going forward would mix in bytes already changed.
    for (long i = size - 1; i >= 1; --i)
        b[at + i] ^= b[at + i - 1];
}

std::string comparison_form(const std::string& code) {
    std::string s = code;
    // Short codes that start with a digit are padded to four characters, so "7" compares as "0007"
    // and sorts before "12".
    if (s.size() <= 3 && !s.empty() && s[0] >= '0' && s[0] <= '9') s.insert(0, 4 - s.size(), '0');
    for (char& c : s)
        c = static_cast<char>(c & ~0x20);
    return s;
}

} // namespace

DbFixtureBuilder::Day DbFixtureBuilder::traded(int open, int high, int low, int close, int volume, int oi, int pcode,
                                               int vcode, int exr) {
    Day d;
    d.open = static_cast<std::uint16_t>(open);
    d.high = static_cast<std::uint16_t>(high);
    d.low = static_cast<std::uint16_t>(low);
    d.close = static_cast<std::uint16_t>(close);
    d.volume = static_cast<std::uint32_t>(volume);
    d.oi = static_cast<std::uint32_t>(oi);
    d.pcode = pcode;
    d.vcode = vcode;
    d.exr = static_cast<std::int16_t>(exr);
    return d;
}

DbFixtureBuilder::Day DbFixtureBuilder::untraded(int exr) {
    Day d = traded(0, 0, 0, 0, 0);
    d.exr = static_cast<std::int16_t>(exr);
    return d;
}

void DbFixtureBuilder::append_day(std::uint16_t d) {
    // Writes over the entry at next_, so once Days dates have been added the oldest one is
    // replaced.
    calendar_[next_] = d;
    next_ = (next_ + 1) % Days;
}

int DbFixtureBuilder::compare_codes(const std::string& a, const std::string& b) {
    // An empty code sorts after every non-empty one, and two empty codes are equal.
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    std::string x = comparison_form(a), y = comparison_form(b);
    return x < y ? -1 : (x == y ? 0 : 1);
}

void DbFixtureBuilder::add_name(const std::string& code, const std::string& name) {
    names_.emplace_back(code, name);
}

std::vector<std::pair<std::string, std::string>> DbFixtureBuilder::sorted_names() const {
    auto names = names_;
    // The stable sort keeps names with equal codes in the order they were added, and namepos
    // returns the first of them.
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return compare_codes(a.first, b.first) < 0; });
    return names;
}

// The position holds only until another name is added, as a code that sorts earlier moves the
// later ones up.
int DbFixtureBuilder::namepos(const std::string& code) const {
    auto names = sorted_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (compare_codes(names[i].first, code) == 0) return static_cast<int>(i);
    return -1;
}

int DbFixtureBuilder::add_record(const Record& r) {
    Record copy = r;
    // A negative slot asks for a block of its own, one above the highest in use, or 0 for the
    // first record. The return value is the record number that set_day takes, not the slot.
    if (copy.slot < 0) {
        int highest = -1;
        for (const auto& x : records_)
            highest = std::max(highest, x.slot);
        copy.slot = highest + 1;
    }
    records_.push_back(copy);
    return static_cast<int>(records_.size()) - 1;
}

void DbFixtureBuilder::set_day(int record, int position, const Day& day) {
    // Slot and position are resolved now, so a later append_day does not move a price already set.
    set_day_in_slot(records_[record].slot, slot_of_position(position), day);
}

void DbFixtureBuilder::set_day_in_slot(int slot, int ring_slot, const Day& day) {
    days_.push_back({{slot, ring_slot}, day});
}

std::vector<unsigned char> DbFixtureBuilder::bytes() const {
    int highest = -1;
    for (const auto& r : records_)
        highest = std::max(highest, r.slot);
    // The block count is rounded up to a multiple of 128: highest slot 0 gives 128 blocks, slot
    // 128 gives 256. Only records count here, so the slot of each entry in days_ must lie within
    // that range.
    long blocks = highest < 0 ? 0 : ((highest + 1 + 127) / 128) * 128;
    std::vector<unsigned char> b(PriceOffset + blocks * BlockSize, 0);

    for (int i = 0; i < Days; ++i)
        put16(b, 2 * i, calendar_[i]);
    xor_chain(b, 0, 0x4000);

    // The index is filled with FF so that the entry after the last record has slot 0xFFFF, which
    // DbFileReader takes as the end.
    std::memset(b.data() + 0x4000, 0xFF, 0x600000);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        long at = 0x4000 + static_cast<long>(i) * 24;
        put16(b, at, static_cast<std::uint16_t>(r.slot));
        put16(b, at + 2, static_cast<std::uint16_t>(namepos(r.code)));
        b[at + 4] = static_cast<unsigned char>(r.pcode);
        b[at + 5] = static_cast<unsigned char>(r.vcode);
        put16(b, at + 6, r.delivery);
        put16(b, at + 8, r.first);
        put16(b, at + 10, r.last);
        std::uint32_t strike;
        // Copies the strike's bit pattern, not its rounded value, into the four bytes.
        std::memcpy(&strike, &r.strike, 4);
        put32(b, at + 12, strike);
        put32(b, at + 16, r.unit);
        b[at + 20] = static_cast<unsigned char>(r.market);
        b[at + 21] = 0;
        put16(b, at + 22, 0);
    }

    auto names = sorted_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        long at = 0x604000 + static_cast<long>(i) * 48;
        // At most 7 of the 8 code bytes are used, which leaves a zero terminator; the name is cut
        // at 32 bytes.
        std::memcpy(b.data() + at, names[i].first.data(), std::min<std::size_t>(names[i].first.size(), 7));
        std::memcpy(b.data() + at + 8, names[i].second.data(), std::min<std::size_t>(names[i].second.size(), 32));
    }
    // Must come after all names are in place, since each stored byte depends on its plain
    // neighbour.
    xor_chain(b, 0x604000, 0xC0000);

    // Days that are never set stay all FF, so their close reads back as 0xFFFF. Entries in days_
    // are applied in order, so the last one for a place wins.
    if (blocks) std::memset(b.data() + PriceOffset, 0xFF, blocks * BlockSize);
    for (const auto& [where, d] : days_) {
        long at = PriceOffset + where.first * BlockSize + where.second * 18L;
        put16(b, at, d.close);
        put16(b, at + 2, d.low);
        put16(b, at + 4, d.high);
        put16(b, at + 6, d.open);
        put32(b, at + 8, (d.volume << 8) | (d.vcode & 0xFF));
        put32(b, at + 12, (d.oi << 8) | (d.pcode & 0xFF));
        put16(b, at + 16, static_cast<std::uint16_t>(d.exr));
    }
    return b;
}

bool DbFixtureBuilder::write(const std::string& path) const {
    auto b = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

} // namespace testing_support

// ---- descriptions -------------------------------------------------------------------------

namespace testing_support {

namespace {

bool near_int(double y) {
    return std::fabs(y - std::trunc(y + 0.5)) < 0.002;
}

// Picks the coarsest unit that still shows x exactly, where code c stands for a unit of 10^(c-5).
// 1500 gives 7 (15 hundreds), 12.5 gives 4 (125 tenths). Zero gives 8, so it never decides a
// minimum taken with other values.
int fine_code(double x) {
    if (near_int(x)) return near_int(x / 100) ? (near_int(x / 1000) ? 8 : 7) : (near_int(x / 10) ? 6 : 5);
    return near_int(x * 100) ? (near_int(x * 10) ? 4 : 3) : (near_int(x * 1000) ? 2 : 1);
}

// Finds the smallest code whose unit keeps x within 50000 units, which fits 16 bits: 12000 gives
// 5, and 60000 gives 6, stored as 6000. The code stops at 8 however large x is.
int size_code(double x) {
    int code = 1;
    for (double limit = 5; code < 8 && x > limit; limit *= 10)
        ++code;
    return code;
}

// Rounds to the nearest unit; zero and negative values become 0.
std::uint32_t in_unit(double x, int code) {
    return x > 0 ? static_cast<std::uint32_t>(x / std::pow(10.0, code - 5) + 0.5) : 0;
}

int days_in_month(int y, int m) {
    static const int len[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Dividing by 4 is enough for the years 1944 to 2071, as the only century year among them,
    // 2000, is a leap year.
    return m == 2 && y % 4 == 0 ? 29 : len[m];
}

} // namespace

std::uint16_t DbFixtureBuilder::parse_date(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char a = 0, b = 0;
    std::istringstream is(text);
    if (!(is >> y >> a >> m >> b >> d) || a != '-' || b != '-') return 0;
    // These 128 years are what the seven year bits of a packed date can hold. 0 can stand for "no
    // date" because a valid day is at least 1.
    if (y < 1944 || y > 2071 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return 0;
    return date(y, m, d);
}

DbFixtureBuilder::Day DbFixtureBuilder::encode(double open, double high, double low, double close, double volume,
                                               double oi, int exr) {
    Day day;
    // A negative close means that the day has no record; from_description passes -1 for
    // "norecord". The price fields keep the defaults of Day.
    if (close < 0) {
        day.volume = day.oi = 0xFFFFFF;
        day.pcode = day.vcode = 5;
        day.exr = 0x7FFF;
        return day;
    }
    if (volume < 0) volume = 0;
    // The finer of the two exact units is used unless an amount is too large for it. Dividing by
    // 200 turns the 50000-unit limit into 10,000,000, which fits the 24 bits available. Volume
    // 1500 with oi 20000 gives code 7, stored as 15 and 200.
    day.vcode = std::max({std::min(fine_code(volume), fine_code(oi)), size_code(volume / 200), size_code(oi / 200)});
    day.volume = in_unit(volume, day.vcode) & 0xFFFFFF;
    day.oi = in_unit(oi, day.vcode) & 0xFFFFFF;
    // One code serves all four prices: 100.5, 102, 100 and 101.5 need tenths, so the code is 4 and
    // the close is stored as 1015.
    day.pcode = std::max({std::min({fine_code(close), fine_code(low), fine_code(high), fine_code(open)}),
                          size_code(high), size_code(close)});
    day.close = static_cast<std::uint16_t>(in_unit(close, day.pcode));
    day.low = static_cast<std::uint16_t>(in_unit(low, day.pcode));
    day.high = static_cast<std::uint16_t>(in_unit(high, day.pcode));
    day.open = static_cast<std::uint16_t>(in_unit(open, day.pcode));
    day.exr = static_cast<std::int16_t>(exr >= -99 && exr <= 30000 ? exr : 0);
    return day;
}

// Reads one command per line and applies it at once, so lines must come in order of use: days and
// instruments before their prices, and a name before the instrument with its code. On an unknown
// word, instrument or trading day it returns an empty builder and sets error to the line number
// and reason; on success error is emptied.
DbFixtureBuilder DbFixtureBuilder::from_description(const std::string& text, std::string* error) {
    DbFixtureBuilder b;
    std::map<std::string, int> ids; // instrument id -> record number
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = std::to_string(number) + ": " + what;
        return DbFixtureBuilder();
    };
    auto has_name = [&](const std::string& code) {
        for (const auto& n : b.names_)
            if (compare_codes(n.first, code) == 0) return true;
        return false;
    };
    auto position_of = [&](std::uint16_t d) {
        // Turns a ring index into a position counted from next_, so the date added last has
        // position Days - 1.
        for (int f = 0; f < Days; ++f)
            if (b.calendar_[f] == d) return (f - b.next_ + Days) % Days;
        return -1;
    };
    // Record order: by slot, and within a slot by term.
    auto overlaps = [](const Record& a, const Record& r) {
        // A last date of 0 means the term never ends. Terms include both end dates, so two that
        // meet on the same day overlap.
        return !(a.last && a.last < r.first) && (!r.last || r.last >= a.first);
    };
    auto shares = [&](const Record& head, const Record& r) {
        // Records without a delivery may share a slot whatever their codes. With a delivery they
        // need the same code, and strikes that are both zero or both non-zero.
        if (!r.delivery) return !head.delivery;
        return compare_codes(head.code, r.code) == 0 && head.delivery && ((head.strike == 0) == (r.strike == 0));
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream is(line.substr(0, line.find('#')));
        std::string word;
        if (!(is >> word)) continue;
        if (word == "day") {
            std::string d;
            while (is >> d)
                b.append_day(parse_date(d));
        } else if (word == "days") {
            std::string from, to;
            is >> from >> to;
            std::uint16_t d = parse_date(from), end = parse_date(to);
            // An unreadable date on either side is 0, which adds no days at all.
            for (; d && d <= end;) {
                int y = (d >> 9) + 1944, m = (d >> 5) & 15, dd = d & 31;
                // January and February count as months 13 and 14 of the year before, as the
                // weekday formula needs. It gives 0 for Sunday and 6 for Saturday: 2024-01-06
                // gives 6 and is skipped.
                int Y = m <= 2 ? y - 1 : y, M = m <= 2 ? m + 12 : m;
                int wd = (dd + (13 * M + 8) / 5 + Y + Y / 4 - Y / 100 + Y / 400) % 7;
                if (wd != 0 && wd != 6) b.append_day(d);
                if (++dd > days_in_month(y, m)) {
                    dd = 1;
                    if (++m > 12) {
                        m = 1;
                        ++y;
                    }
                }
                // Past 2071 the packed year would wrap round to small values and the loop might
                // never reach its end.
                d = y > 2071 ? 0 : date(y, m, dd);
            }
        } else if (word == "name") {
            std::string code, rest;
            is >> code;
            std::getline(is >> std::ws, rest);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
                rest.pop_back();
            // Converted before it is stored, so the 32-byte cut in bytes() counts CP932 bytes.
            b.add_name(code, platform::text::utf8_to_cp932(rest));
        } else if (word == "instrument") {
            std::string id, code, delivery, first, last;
            Record r;
            is >> id >> code >> delivery >> r.strike >> first >> last;
            if (!(is >> r.unit)) r.unit = 1;
            // A one-character suffix after a dot is the market: "1234.T" becomes code 1234 with
            // market T.
            if (code.size() > 2 && code[code.size() - 2] == '.') {
                r.market = code.back();
                code.resize(code.size() - 2);
            }
            r.code = code;
            r.delivery = delivery == "0" ? 0 : parse_date(delivery);
            r.first = parse_date(first);
            r.last = last == "0" ? 0 : parse_date(last);
            // 10 lies above every code encode can give, so the first traded day always lowers it.
            // A record without traded days keeps 10.
            r.pcode = r.vcode = 10;
            // An empty name gives the code a position. A name line that follows would add a second
            // entry behind this one, and namepos would go on finding the empty one.
            if (!has_name(code)) b.add_name(code, "");
            // The first slot whose head may share it and whose records' terms all leave room.
            int at = -1;
            for (int s = 0; at < 0; ++s) {
                std::size_t i = 0;
                while (i < b.records_.size() && b.records_[i].slot != s)
                    ++i;
                // No record uses slot s, so the search ends here with a new slot. Slots are tried
                // from 0 up, which leaves no gaps and puts the new record at the end.
                if (i == b.records_.size()) {
                    r.slot = s;
                    at = static_cast<int>(b.records_.size());
                    break;
                }
                if (!shares(b.records_[i], r)) continue;
                for (std::size_t j = i; j < b.records_.size() && b.records_[j].slot == s; ++j) {
                    if (overlaps(b.records_[j], r)) break;
                    // The new term ends before record j begins, so it goes in front of it. With
                    // 2000-2005 and 2010-2015 in the slot, 2006-2008 lands between them.
                    if (r.last && r.last < b.records_[j].first) {
                        at = static_cast<int>(j);
                        break;
                    }
                    if (j + 1 == b.records_.size() || b.records_[j + 1].slot != s) {
                        at = static_cast<int>(j + 1);
                        break;
                    }
                }
                if (at >= 0) r.slot = s;
            }
            b.records_.insert(b.records_.begin() + at, r);
            // The insertion moves the records from this place on up by one, so their ids must
            // follow. The new id is set afterwards, or it would be shifted too.
            for (auto& [other, k] : ids)
                if (k >= at) ++k;
            ids[id] = at;
        } else if (word == "price" || word == "notrade" || word == "norecord") {
            std::string id, d;
            is >> id >> d;
            if (!ids.count(id)) return fail("unknown instrument " + id);
            double o = 0, h = 0, l = 0, c = 0, v = 0, oi = 0;
            int exr = 0;
            if (word == "price") {
                is >> o >> h >> l >> c >> v;
                if (!(is >> oi)) oi = 0;
                // Reading past the end of a line without oi leaves the stream failed; clearing it
                // lets the exr read make its own attempt and fall back to 0.
                is.clear();
                if (!(is >> exr)) exr = 0;
            } else if (word == "notrade") {
                if (!(is >> exr)) exr = 0;
            } else {
                c = -1;
            }
            Day day = encode(o, h, l, c, v, oi, exr);
            Record& r = b.records_[ids[id]];
            // Only days with a real close affect the record's codes. A non-zero exr replaces them,
            // other days can only lower them: after codes 5 and 4 the record has 4, a 7 leaves it
            // at 4, but a 7 with exr 20 sets 7. The order of the lines counts here, not that of
            // the dates.
            if (day.close != 0 && day.close != 0xFFFF) {
                if (day.exr != 0) {
                    r.pcode = day.pcode;
                    r.vcode = day.vcode;
                } else {
                    r.pcode = std::min(r.pcode, day.pcode);
                    r.vcode = std::min(r.vcode, day.vcode);
                }
            }
            int p = position_of(parse_date(d));
            if (p < 0) return fail("not a trading day " + d);
            // A later write of the same day replaces the earlier one.
            b.set_day_in_slot(r.slot, b.slot_of_position(p), day);
        } else {
            return fail("not described by the byte-level builder: " + word);
        }
    }
    if (error) error->clear();
    return b;
}

} // namespace testing_support
