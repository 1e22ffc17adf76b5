#pragma once
// An instrument code: up to 7 characters, NUL-padded to 8 bytes (the on-disk form).
#include <cstring>
#include <iosfwd>

namespace ledra {

class StockCode {
public:
    // Leaves the bytes as they are (records are read raw).
    StockCode() {}
    StockCode(const char* text);

    // The market letter split off by the most recent conversion from text; 0 when none.
    static unsigned char last_market;

    explicit operator bool() const { return !empty(); }
    bool operator!() const { return empty(); }
    void invalidate() { std::memset(bytes_, 0, 4); }

    const char* c_str() const { return bytes_; }
    operator const char*() const { return bytes_; }

    // A code in the form it compares in; operator- compares two of them. A search that compares
    // one code with many makes its key once.
    struct Key
    {
        unsigned char form[9];
        bool empty;
    };
    Key key() const;
    // Below 0, 0 or above 0 as a sorts before, with or after b; empty codes sort last.
    static int compare(const Key& a, const Key& b);

    int operator-(const StockCode& other) const { return compare(key(), other.key()); }
    bool operator<(const StockCode& o) const { return (*this - o) < 0; }
    bool operator<=(const StockCode& o) const { return (*this - o) <= 0; }
    bool operator>(const StockCode& o) const { return (*this - o) > 0; }
    bool operator>=(const StockCode& o) const { return (*this - o) >= 0; }
    bool operator==(const StockCode& o) const { return (*this - o) == 0; }
    bool operator!=(const StockCode& o) const { return (*this - o) != 0; }

private:
    bool empty() const { return bytes_[0] == 0 && bytes_[1] == 0 && bytes_[2] == 0 && bytes_[3] == 0; }
    char bytes_[8];
};
static_assert(sizeof(StockCode) == 8);

std::istream& operator>>(std::istream& is, StockCode& code);
std::ostream& operator<<(std::ostream& os, const StockCode& code);

} // namespace ledra
