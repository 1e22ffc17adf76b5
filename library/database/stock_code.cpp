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
    if (len > 2 && text[len - 2] == '.') {
        last_market = static_cast<unsigned char>(text[len - 1]);
        len -= 2;
    }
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
    for (int i = 0; i < 8; ++i) out[i] &= static_cast<unsigned char>(~0x20);
}

} // namespace

int StockCode::operator-(const StockCode& other) const
{
    bool a_empty = empty(), b_empty = other.empty();
    if (a_empty || b_empty) return a_empty == b_empty ? 0 : (a_empty ? 1 : -1);
    unsigned char a[9], b[9];
    comparison_form(bytes_, a);
    comparison_form(other.bytes_, b);
    for (int i = 0; i < 8; ++i) {
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        if (a[i] == 0) return 0;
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
