#include "engine/price_text_reader.h"

#include <limits>
#include <locale>
#include <sstream>

namespace datamanager {

bool PriceTextReader::read_line(std::string& line) {
    line.clear();
    char buffer[max_line + 1];
    if (!input_.get(buffer, sizeof buffer, '\n')) return false;
    line.assign(buffer, static_cast<std::size_t>(input_.gcount()));
    return line != "\r";
}

void PriceTextReader::end_line() {
    int c = input_.get();
    if (c != '\n' && c != std::char_traits<char>::eof())
        input_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

PriceTextReader::Parse PriceTextReader::parse(const std::string& line, bool dated, PriceLine& out) {
    std::istringstream is(line);
    is.imbue(std::locale::classic());
    out = PriceLine();
    if (dated) is >> out.date;
    is >> out.instrument >> out.prices;
    if (!is) return Parse::too_few;
    is >> std::ws;
    return is.eof() ? Parse::ok : Parse::too_many;
}

} // namespace datamanager
