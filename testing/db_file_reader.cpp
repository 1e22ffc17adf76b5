/*
 * Loads a database file into memory and answers lookups by code, delivery and date from fixed
 * offsets. load must succeed before the other methods are used, since they work on the bytes and
 * the decoded calendar and names it keeps. A price lookup joins three tables: the code gives a
 * name position, that position and the delivery give an index record with its price slot, and the
 * date gives the place inside the slot's block.
 */
#include <testing/db_file_reader.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace testing_support {

namespace {

constexpr long calendar_size = 0x4000;
constexpr long index_offset = 0x4000;
constexpr long index_records = 0x600000 / 24;
constexpr long names_offset = 0x604000;
constexpr long names_size = 0xC0000;

std::uint16_t get16(const std::vector<unsigned char>& b, long at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t get32(const std::vector<unsigned char>& b, long at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

// The calendar and the names are stored with each byte xor-ed with the one before it.
std::vector<unsigned char> unchain(const std::vector<unsigned char>& b, long at, long size) {
    std::vector<unsigned char> out(b.begin() + at, b.begin() + at + size);
    // Runs forward because each step needs the previous byte already decoded: stored 01 02 04
    // gives 01, then 02^01 = 03, then 04^03 = 07.
    for (long i = 1; i < size; ++i)
        out[i] ^= out[i - 1];
    return out;
}

} // namespace

bool DbFileReader::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A file that cannot be opened counts as size 0 and is refused by the read below; an empty one
    // passes the read and is refused by the length check.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    bytes_.assign(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()))) return false;
    if (static_cast<long>(bytes_.size()) < DbFixtureBuilder::PriceOffset) return false;
    auto calendar = unchain(bytes_, 0, calendar_size);
    calendar_.resize(DbFixtureBuilder::Days);
    for (int i = 0; i < DbFixtureBuilder::Days; ++i)
        calendar_[i] = get16(calendar, 2L * i);
    names_ = unchain(bytes_, names_offset, names_size);
    return true;
}

std::string DbFileReader::index_bytes() const {
    return std::string(bytes_.begin() + index_offset, bytes_.begin() + index_offset + index_records * 24);
}

bool DbFileReader::has_day(std::uint16_t date) const {
    return ring_slot(date) >= 0;
}

int DbFileReader::ring_slot(std::uint16_t date) const {
    // Date 0 is never found, even where a calendar entry holds 0.
    for (int i = 0; i < static_cast<int>(calendar_.size()); ++i)
        if (date && calendar_[i] == date) return i;
    return -1;
}

int DbFileReader::namepos(const std::string& code) const {
    for (long i = 0; i < names_size / 48; ++i) {
        const char* at = reinterpret_cast<const char*>(names_.data() + i * 48);
        if (!at[0]) break;
        // Compares exact bytes, so case and leading zeros matter here, unlike in
        // DbFixtureBuilder::compare_codes.
        if (std::strncmp(at, code.c_str(), 8) == 0) return static_cast<int>(i);
    }
    return -1;
}

long DbFileReader::record_offset(const std::string& code, std::uint16_t delivery) const {
    int pos = namepos(code);
    if (pos < 0) return -1;
    for (long i = 0; i < index_records; ++i) {
        long at = index_offset + i * 24;
        // A slot field of 0xFFFF ends the index. The first match wins, so records that differ only
        // in term or strike are not told apart.
        if (get16(bytes_, at) == 0xFFFF) break;
        if (get16(bytes_, at + 2) == pos && get16(bytes_, at + 6) == delivery) return at;
    }
    return -1;
}

bool DbFileReader::has_instrument(const std::string& code, std::uint16_t delivery) const {
    return record_offset(code, delivery) >= 0;
}

long DbFileReader::day_offset(const std::string& code, std::uint16_t delivery, std::uint16_t date) const {
    long rec = record_offset(code, delivery);
    int ring = ring_slot(date);
    if (rec < 0 || ring < 0) return -1;
    // Slot 2 and ring slot 5 give PriceOffset + 2 * BlockSize + 90. The prices follow the
    // calendar's ring order, not date order.
    long at = DbFixtureBuilder::PriceOffset + get16(bytes_, rec) * DbFixtureBuilder::BlockSize + ring * 18L;
    return at + 18 > static_cast<long>(bytes_.size()) ? -1 : at;
}

std::optional<std::string> DbFileReader::day_bytes(const std::string& code, std::uint16_t delivery,
                                                   std::uint16_t date) const {
    long at = day_offset(code, delivery, date);
    if (at < 0) return std::nullopt;
    return std::string(bytes_.begin() + at, bytes_.begin() + at + 18);
}

std::optional<DbFixtureBuilder::Day> DbFileReader::day(const std::string& code, std::uint16_t delivery,
                                                       std::uint16_t date) const {
    long at = day_offset(code, delivery, date);
    if (at < 0) return std::nullopt;
    DbFixtureBuilder::Day d;
    d.close = get16(bytes_, at);
    d.low = get16(bytes_, at + 2);
    d.high = get16(bytes_, at + 4);
    d.open = get16(bytes_, at + 6);
    // The upper 24 bits hold the amount and the low byte its unit code: 0x00012C05 is 300 with
    // code 5. Amounts and prices are returned unscaled.
    std::uint32_t v = get32(bytes_, at + 8), oi = get32(bytes_, at + 12);
    d.volume = v >> 8;
    d.vcode = static_cast<int>(v & 0xFF);
    d.oi = oi >> 8;
    d.pcode = static_cast<int>(oi & 0xFF);
    d.exr = static_cast<std::int16_t>(get16(bytes_, at + 16));
    return d;
}

} // namespace testing_support
