#pragma once
// Reading a price text: lines of at most 255 characters (the rest of a longer line is
// skipped), the file ending at its end or at its first empty line, and each line split into
// [date] instrument prices as the library's text readers split it. Kept apart from the writes
// so the parser can be fuzzed on its own (its literals stay ASCII for that build).
#include <ledra/date.h>
#include <ledra/real_p4ve.h>
#include <ledra/stock.h>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace datamanager {

struct PriceLine {
    ledra::Date date; // dated mode only
    ledra::StockProperty instrument;
    ledra::RealP4VE prices;
    // A refused delivery word, as the line gave it.
    std::string delivery_text;
};

class PriceTextReader {
public:
    static constexpr std::size_t max_line = 255;
    // bad_delivery: the instrument's delivery is no day, contract month or "00/00/00"; the line
    // names no instrument and is refused whole.
    enum class Parse { ok, too_few, too_many, bad_delivery };

    // Reads from the input's current position; the reader buffers, so the input is its own
    // until the reader is done with it.
    explicit PriceTextReader(std::istream& input);
    // The next line's first 255 characters, without its newline; false at the end of the input
    // or at an empty line (a lone carriage return counts as empty).
    bool read_line(std::string& line);
    // Consumes the newline after the line just read, skipping the rest of a longer line.
    void end_line();
    // Bytes read so far, up to the end of what has been consumed: the input's position as a
    // reader that took no more than it needed would leave it.
    std::int64_t consumed() const { return consumed_; }

    // The line's items; a carriage return is blank space. Plain numbers and dates are read
    // directly; a line with any other form goes through the library's stream readers, with
    // the same result.
    static Parse parse(const std::string& line, bool dated, PriceLine& out);
    // The same, always through the library's stream readers.
    static Parse parse_by_streams(const std::string& line, bool dated, PriceLine& out);

private:
    // Brings more of the input into the buffer, blocking only when nothing is waiting;
    // false at its end.
    bool fill();

    std::streambuf* source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    std::int64_t consumed_ = 0;
};

} // namespace datamanager
