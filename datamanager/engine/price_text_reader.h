#pragma once
// Reading a price text: lines of at most 255 characters (the rest of a longer line is
// skipped), the file ending at its end or at its first empty line, and each line split into
// [date] instrument prices by the library's text readers. Kept apart from the writes so the
// parser can be fuzzed on its own (its literals stay ASCII for that build).
#include <ledra/date.h>
#include <ledra/real_p4ve.h>
#include <ledra/stock.h>

#include <istream>
#include <string>

namespace datamanager {

struct PriceLine {
    ledra::Date date; // dated mode only
    ledra::StockProperty instrument;
    ledra::RealP4VE prices;
};

class PriceTextReader {
public:
    static constexpr std::size_t max_line = 255;
    enum class Parse { ok, too_few, too_many };

    explicit PriceTextReader(std::istream& input) : input_(input) {}
    // The next line's first 255 characters, without its newline; false at the end of the input
    // or at an empty line (a lone carriage return counts as empty).
    bool read_line(std::string& line);
    // Consumes the newline after the line just read, skipping the rest of a longer line.
    void end_line();

    // The line's items; a carriage return is blank space.
    static Parse parse(const std::string& line, bool dated, PriceLine& out);

private:
    std::istream& input_;
};

} // namespace datamanager
