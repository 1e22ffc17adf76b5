/*
 * Builds instrument codes from text and orders them through a normalised key that ignores case and
 * pads short numbers. A market letter at the end of the text is split off into the shared
 * last_market, which each construction from text resets, so it must be read before the next one.
 */
#include <ledra/stock_code.h>

#include <istream>
#include <ostream>
#include <string>

namespace ledra {

unsigned char StockCode::last_market = 0;

StockCode::StockCode(const char* text)
{
    std::memset(bytes_, 0, sizeof bytes_);
    last_market = 0;
    if (!text) return;
    std::size_t len = std::strlen(text);
    // "7203.T" gives the code 7203 and the market 'T'; ".T" alone is too short and stays a code.
    if (len > 2 && text[len - 2] == '.') {
        last_market = static_cast<unsigned char>(text[len - 1]);
        len -= 2;
    }
    // Longer text leaves the code blank instead of cutting it to another instrument's.
    if (len <= 7) std::memcpy(bytes_, text, len);
}

namespace {

// The comparison form of a code: short numeric codes left-padded with '0' to four
// characters, bit 5 cleared so that letters compare without case.
void comparison_form(const char* in, unsigned char* out)
{
    std::size_t len = strnlen(in, 8);
    std::memset(out, 0, 9);
    if (len <= 3 && in[0] >= '0' && in[0] <= '9') {
        std::size_t pad = 4 - len;
        std::memset(out, '0', pad);
        std::memcpy(out + pad, in, len);
    } else {
        std::memcpy(out, in, len);
    }
    // A digit stays nonzero, '0' (0x30) becoming 0x10, so compare can take zero as the end.
    for (int i = 0; i < 8; ++i) out[i] &= static_cast<unsigned char>(~0x20);
}

} // namespace

StockCode::Key StockCode::key() const
{
    Key k;
    k.empty = empty();
    comparison_form(bytes_, k.form);
    return k;
}

int StockCode::compare(const Key& a, const Key& b)
{
    // Empty codes sort last and equal each other.
    if (a.empty || b.empty) return a.empty == b.empty ? 0 : (a.empty ? 1 : -1);
    for (int i = 0; i < 8; ++i) {
        if (a.form[i] != b.form[i]) return static_cast<int>(a.form[i]) - static_cast<int>(b.form[i]);
        if (a.form[i] == 0) return 0;
    }
    return 0;
}

std::istream& operator>>(std::istream& is, StockCode& code)
{
    std::string word;
    is.width(255);
    is >> word;
    code = StockCode(word.c_str());
    return is;
}

std::ostream& operator<<(std::ostream& os, const StockCode& code)
{
    return os << std::string(code.c_str(), strnlen(code.c_str(), 8));
}

} // namespace ledra
