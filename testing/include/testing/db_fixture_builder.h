#pragma once
// Writes a database file byte by byte, without the library, so that tests of the library's
// reader (and later of its writer) are checked against an independent picture of the format.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class DbFixtureBuilder {
public:
    static constexpr int Days = 8192;
    static constexpr long BlockSize = 0x24000;
    static constexpr long PriceOffset = 0x6C4000;

    struct Record {
        std::string code;
        char market = 0;
        std::uint16_t delivery = 0;
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        float strike = 0;
        std::uint32_t unit = 1;
        int pcode = 5;
        int vcode = 5;
        int slot = -1; // -1: the next unused slot
    };

    struct Day {
        std::uint16_t close = 0xFFFF, low = 0xFFFF, high = 0xFFFF, open = 0xFFFF;
        std::uint32_t volume = 0xFFFFFF, oi = 0xFFFFFF; // 24-bit mantissas
        int pcode = 0xFF, vcode = 0xFF;
        std::int16_t exr = -1;
    };

    // Packs year (full), month and day the way the file stores dates.
    static std::uint16_t date(int year, int month, int day) {
        return static_cast<std::uint16_t>(((year - 1944) << 9) | (month << 5) | day);
    }
    static Day traded(int open, int high, int low, int close, int volume, int oi = 0, int pcode = 5, int vcode = 5,
                      int exr = 0);
    static Day untraded(int exr = 0);

    // Calendar: days appended in ring order starting at slot `start` (wrapping).
    void set_ring_start(int start) { next_ = start; }
    void append_day(std::uint16_t d);
    void set_slot_date(int slot, std::uint16_t d) { calendar_[slot] = d; }
    int next() const { return next_; }
    int slot_of_position(int p) const { return (p + next_) % Days; }

    void add_name(const std::string& code, const std::string& name);
    // Records are written in the order added (the caller keeps them ordered by slot); returns
    // the record's number.
    int add_record(const Record& r);
    const Record& record(int i) const { return records_[i]; }
    // Day record of a record's slot at a trading-day position.
    void set_day(int record, int position, const Day& day);
    void set_day_in_slot(int slot, int ring_slot, const Day& day);

    // Name position of a code in the sorted names table, -1 when absent.
    int namepos(const std::string& code) const;
    // The code ordering of the names table.
    static int compare_codes(const std::string& a, const std::string& b);

    // The database `ledra-dbtool build` makes from a description (without `drop` and
    // `rename`), worked out here from the file format alone. Empty error on success.
    static DbFixtureBuilder from_description(const std::string& text, std::string* error);
    // The day record of real prices, with the file's unit rules; a negative close is the
    // blank record of a day without record.
    static Day encode(double open, double high, double low, double close, double volume, double oi, int exr);
    static std::uint16_t parse_date(const std::string& text);

    std::vector<unsigned char> bytes() const;
    bool write(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> sorted_names() const;

    std::vector<std::uint16_t> calendar_ = std::vector<std::uint16_t>(Days, 0);
    int next_ = 0;
    std::vector<std::pair<std::string, std::string>> names_;
    std::vector<Record> records_;
    std::vector<std::pair<std::pair<int, int>, Day>> days_; // (slot, ring slot) -> day
};

} // namespace testing_support
