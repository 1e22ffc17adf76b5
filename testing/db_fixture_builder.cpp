#include <testing/db_fixture_builder.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace testing_support {

namespace {

void put16(std::vector<unsigned char>& b, long at, std::uint16_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}

void put32(std::vector<unsigned char>& b, long at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

void xor_chain(std::vector<unsigned char>& b, long at, long size)
{
    for (long i = size - 1; i >= 1; --i) b[at + i] ^= b[at + i - 1];
}

std::string comparison_form(const std::string& code)
{
    std::string s = code;
    if (s.size() <= 3 && !s.empty() && s[0] >= '0' && s[0] <= '9') s.insert(0, 4 - s.size(), '0');
    for (char& c : s) c = static_cast<char>(c & ~0x20);
    return s;
}

} // namespace

DbFixtureBuilder::Day DbFixtureBuilder::traded(int open, int high, int low, int close, int volume, int oi, int pcode,
                                               int vcode, int exr)
{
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

DbFixtureBuilder::Day DbFixtureBuilder::untraded(int exr)
{
    Day d = traded(0, 0, 0, 0, 0);
    d.exr = static_cast<std::int16_t>(exr);
    return d;
}

void DbFixtureBuilder::append_day(std::uint16_t d)
{
    calendar_[next_] = d;
    next_ = (next_ + 1) % Days;
}

int DbFixtureBuilder::compare_codes(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    std::string x = comparison_form(a), y = comparison_form(b);
    return x < y ? -1 : (x == y ? 0 : 1);
}

void DbFixtureBuilder::add_name(const std::string& code, const std::string& name) { names_.emplace_back(code, name); }

std::vector<std::pair<std::string, std::string>> DbFixtureBuilder::sorted_names() const
{
    auto names = names_;
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return compare_codes(a.first, b.first) < 0; });
    return names;
}

int DbFixtureBuilder::namepos(const std::string& code) const
{
    auto names = sorted_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (compare_codes(names[i].first, code) == 0) return static_cast<int>(i);
    return -1;
}

int DbFixtureBuilder::add_record(const Record& r)
{
    Record copy = r;
    if (copy.slot < 0) {
        int highest = -1;
        for (const auto& x : records_) highest = std::max(highest, x.slot);
        copy.slot = highest + 1;
    }
    records_.push_back(copy);
    return static_cast<int>(records_.size()) - 1;
}

void DbFixtureBuilder::set_day(int record, int position, const Day& day)
{
    set_day_in_slot(records_[record].slot, slot_of_position(position), day);
}

void DbFixtureBuilder::set_day_in_slot(int slot, int ring_slot, const Day& day)
{
    days_.push_back({{slot, ring_slot}, day});
}

std::vector<unsigned char> DbFixtureBuilder::bytes() const
{
    int highest = -1;
    for (const auto& r : records_) highest = std::max(highest, r.slot);
    long blocks = highest < 0 ? 0 : ((highest + 1 + 127) / 128) * 128;
    std::vector<unsigned char> b(PriceOffset + blocks * BlockSize, 0);

    for (int i = 0; i < Days; ++i) put16(b, 2 * i, calendar_[i]);
    xor_chain(b, 0, 0x4000);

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
        std::memcpy(b.data() + at, names[i].first.data(), std::min<std::size_t>(names[i].first.size(), 7));
        std::memcpy(b.data() + at + 8, names[i].second.data(), std::min<std::size_t>(names[i].second.size(), 32));
    }
    xor_chain(b, 0x604000, 0xC0000);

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

bool DbFixtureBuilder::write(const std::string& path) const
{
    auto b = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

} // namespace testing_support
