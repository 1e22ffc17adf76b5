#include "engine/price_text_reader.h"

#include <ledra/delivery_text.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

namespace datamanager {

namespace {

constexpr std::size_t buffer_size = 1 << 16;

// Blank space as the classic locale's stream readers skip it.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

class Words {
public:
    explicit Words(const std::string& line) : at_(line.data()), end_(line.data() + line.size()) {}
    // The next blank-separated word; false when only blank space is left.
    bool next(std::string_view& word) {
        while (at_ < end_ && is_blank(*at_))
            ++at_;
        if (at_ == end_) return false;
        const char* start = at_;
        while (at_ < end_ && !is_blank(*at_))
            ++at_;
        word = std::string_view(start, static_cast<std::size_t>(at_ - start));
        return true;
    }

private:
    const char* at_;
    const char* end_;
};

// A number the stream reader takes whole and exactly as the conversion below does: an optional
// minus sign, digits with at most one point among or after them. Signs, exponents and anything
// else are left to the stream readers.
bool is_plain_number(std::string_view word) {
    std::size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
    bool point = false, digits = false;
    for (; i < word.size(); ++i) {
        if (is_digit(word[i]))
            digits = true;
        else if (word[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

// Converts a plain number; false where the result would need the stream reader's own handling
// (beyond the type's range, below its normal range).
template <class T> bool read_number(std::string_view word, T& out) {
    // Whole numbers of up to seven digits are exact in either type: no rounding to agree on.
    const bool minus = !word.empty() && word[0] == '-';
    if (word.size() > minus && word.size() - minus <= 7) {
        std::int32_t whole = 0;
        std::size_t i = minus;
        while (i < word.size() && is_digit(word[i]))
            whole = whole * 10 + (word[i++] - '0');
        if (i == word.size()) {
            out = minus ? -static_cast<T>(whole) : static_cast<T>(whole);
            return true;
        }
    }
    if (!is_plain_number(word)) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc() && end == word.data() + word.size();
}

bool read_int(std::string_view word, int& out) {
    std::size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
    if (word.size() == i || word.size() - i > 9) return false;
    for (std::size_t k = i; k < word.size(); ++k)
        if (!is_digit(word[k])) return false;
    return std::from_chars(word.data(), word.data() + word.size(), out).ec == std::errc();
}

// One to `most` digits at `at`; advances past them.
std::optional<unsigned> read_digits(std::string_view word, std::size_t& at, std::size_t most) {
    std::size_t start = at;
    unsigned value = 0;
    while (at < word.size() && is_digit(word[at]) && at - start < most)
        value = value * 10 + static_cast<unsigned>(word[at++] - '0');
    if (at == start) return std::nullopt;
    return value;
}

// A date written y/m/d or y-m-d with a year of one, two or four digits (never one the date
// reader takes as a compact date) and a whole word: what the date reader gives for it.
bool read_date(std::string_view word, ledra::Date& out) {
    std::size_t at = 0;
    const auto year = read_digits(word, at, 4);
    if (!year || at == 3 || (at == 4 && *year < 1300)) return false;
    if (at >= word.size() || (word[at] != '/' && word[at] != '-')) return false;
    const auto month = read_digits(word, ++at, 2);
    if (!month || at >= word.size() || (word[at] != '/' && word[at] != '-')) return false;
    const auto day = read_digits(word, ++at, 2);
    if (!day || at != word.size()) return false;
    out = ledra::Date(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
    return true;
}

bool two_digits(std::string_view word, std::size_t at) {
    return is_digit(word[at]) && is_digit(word[at + 1]);
}

// The delivery word as the import takes it: a day, a contract month "yy/mm" or "00/00/00" for
// none; false for anything else (the library's reader also takes "0" and "00/00" for none, forms
// no price text is written in). The common forms are read directly, the rest as the library
// reads them.
bool delivery_of(std::string_view word, ledra::Date& delivery) {
    const auto number = [&](std::size_t at) { return (word[at] - '0') * 10 + (word[at + 1] - '0'); };
    if (word.size() == 8 && word[2] == '/' && word[5] == '/' && two_digits(word, 0) && two_digits(word, 3) &&
        two_digits(word, 6)) {
        delivery = ledra::Date(number(0), number(3), number(6));
        return delivery || word == "00/00/00";
    }
    if (word.size() == 5 && word[2] == '/' && two_digits(word, 0) && two_digits(word, 3)) {
        delivery = ledra::Date(number(0), number(3), 1);
        return static_cast<bool>(delivery);
    }
    switch (ledra::read_delivery(word, delivery)) {
    case ledra::DeliveryText::date:
    case ledra::DeliveryText::month:
        return true;
    case ledra::DeliveryText::none:
        return word == "00/00/00";
    case ledra::DeliveryText::unreadable:
        break;
    }
    return false;
}

enum class Quick { ok, too_few, too_many, bad_delivery, other_form };

// The line read directly; other_form where a word needs the stream readers.
Quick parse_quickly(const std::string& line, bool dated, PriceLine& out) {
    Words words(line);
    std::string_view word;
    if (dated) {
        if (!words.next(word)) return Quick::too_few;
        if (!read_date(word, out.date)) return Quick::other_form;
    }
    if (!words.next(word)) return Quick::too_few;
    {
        // The code reader takes the word as a C string.
        const std::string code(word);
        out.instrument.code = ledra::StockCode(code.c_str());
        out.instrument.market = ledra::StockCode::last_market;
    }
    if (!words.next(word)) return Quick::too_few;
    if (!delivery_of(word, out.instrument.delivery)) {
        out.delivery_text = word;
        return Quick::bad_delivery;
    }
    if (!words.next(word)) return Quick::too_few;
    if (!read_number(word, out.instrument.strike)) return Quick::other_form;
    ledra::RealP4VE& day = out.prices;
    for (double* value : {&day.open, &day.high, &day.low, &day.close, &day.volume, &day.oi}) {
        if (!words.next(word)) return Quick::too_few;
        if (!read_number(word, *value)) return Quick::other_form;
    }
    if (words.next(word)) {
        int exr = 0;
        if (!read_int(word, exr)) return Quick::other_form;
        day.exr = static_cast<std::int16_t>(std::clamp(exr, -32768, 32767));
        return words.next(word) ? Quick::too_many : Quick::ok;
    }
    day.exr = 0;
    return Quick::ok;
}

} // namespace

PriceTextReader::PriceTextReader(std::istream& input) : source_(input.rdbuf()), buffer_(buffer_size) {}

bool PriceTextReader::fill() {
    begin_ = end_ = 0;
    if (!source_) return false;
    std::streamsize waiting = source_->in_avail();
    if (waiting <= 0) {
        if (source_->sgetc() == std::char_traits<char>::eof()) return false;
        waiting = std::max<std::streamsize>(source_->in_avail(), 1);
    }
    const std::streamsize n =
        source_->sgetn(buffer_.data(), std::min<std::streamsize>(waiting, static_cast<std::streamsize>(buffer_size)));
    end_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    return end_ > 0;
}

bool PriceTextReader::read_line(std::string& line) {
    line.clear();
    for (;;) {
        const std::size_t n = std::min(max_line - line.size(), end_ - begin_);
        const char* start = buffer_.data() + begin_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', n));
        const std::size_t taken = newline ? static_cast<std::size_t>(newline - start) : n;
        line.append(start, taken);
        begin_ += taken;
        consumed_ += static_cast<std::int64_t>(taken);
        if (newline || line.size() == max_line || !fill()) break;
    }
    return !line.empty() && line != "\r";
}

void PriceTextReader::end_line() {
    if (begin_ == end_ && !fill()) return;
    ++consumed_;
    if (buffer_[begin_++] == '\n') return;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const std::size_t n = end_ - begin_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', n));
        const std::size_t taken = newline ? static_cast<std::size_t>(newline - start) + 1 : n;
        begin_ += taken;
        consumed_ += static_cast<std::int64_t>(taken);
        if (newline || !fill()) return;
    }
}

PriceTextReader::Parse PriceTextReader::parse(const std::string& line, bool dated, PriceLine& out) {
    out = PriceLine();
    switch (parse_quickly(line, dated, out)) {
    case Quick::ok:
        return Parse::ok;
    case Quick::too_few:
        return Parse::too_few;
    case Quick::too_many:
        return Parse::too_many;
    case Quick::bad_delivery:
        return Parse::bad_delivery;
    case Quick::other_form:
        break;
    }
    return parse_by_streams(line, dated, out);
}

PriceTextReader::Parse PriceTextReader::parse_by_streams(const std::string& line, bool dated, PriceLine& out) {
    std::istringstream is(line);
    is.imbue(std::locale::classic());
    out = PriceLine();
    if (dated) is >> out.date;
    // The delivery is looked at before the instrument is read, for the refusal to name it.
    const auto instrument_at = is.tellg();
    std::string code, delivery;
    if (!(is >> code >> delivery)) return Parse::too_few;
    ledra::Date checked;
    if (!delivery_of(delivery, checked)) {
        out.instrument.set_code(code.c_str());
        out.delivery_text = delivery;
        return Parse::bad_delivery;
    }
    is.seekg(instrument_at);
    is >> out.instrument >> out.prices;
    if (!is) return Parse::too_few;
    is >> std::ws;
    return is.eof() ? Parse::ok : Parse::too_many;
}

} // namespace datamanager
