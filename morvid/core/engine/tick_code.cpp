#include "core/engine/tick_code.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvid {

namespace {

constexpr std::uint32_t MAX_NUMERATOR = 0x7FFF;
constexpr std::uint32_t MAX_DENOMINATOR = 0xFFFF;
constexpr int MAX_DECIMAL_DENOMINATOR = 32767;

std::uint32_t Numerator(std::int32_t v) {
    return (static_cast<std::uint32_t>(v) >> 16) & MAX_NUMERATOR;
}
std::uint32_t Denominator(std::int32_t v) {
    return static_cast<std::uint32_t>(v) & MAX_DENOMINATOR;
}

// Distance to the nearest whole number: a product that lands a hair below a whole number
// (0.29 x 100 = 28.999999999999996) counts as that number.
double OffWhole(double x) {
    return std::fabs(x - std::nearbyint(x));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whole number of the digits; false when empty or above limit.
bool ParseWhole(std::string_view digits, std::uint64_t limit, std::uint64_t& out) {
    if (digits.empty()) return false;
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) return false;
    }
    out = value;
    return true;
}

} // namespace

double TickToDouble(std::int32_t v) {
    if (v > 0) return v;
    if (v == 0) return 0;
    const std::uint32_t num = Numerator(v), den = Denominator(v);
    return num < den ? static_cast<double>(num) / den : 0;
}

int TickToText(std::string& text, std::int32_t v) {
    if (v == 0) return 0;
    char buffer[32];
    if (v > 0) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
    } else {
        const std::uint32_t num = Numerator(v), den = Denominator(v);
        if (num >= den) return 0;
        const double x = static_cast<double>(num) / den;
        // Short decimals print as such; the others as the fraction they are.
        if (OffWhole(x * 100000) < 0.01)
            std::snprintf(buffer, sizeof buffer, "%g", x);
        else
            std::snprintf(buffer, sizeof buffer, "%u/%u", num, den);
    }
    text.assign(buffer);
    return 1;
}

std::int32_t TextToTick(std::string_view text) {
    std::size_t separator = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) continue;
        if ((text[i] != '/' && text[i] != '.') || separator != std::string_view::npos) return 0;
        separator = i;
    }
    if (separator == std::string_view::npos) {
        std::uint64_t value = 0;
        if (!ParseWhole(text, std::numeric_limits<std::int32_t>::max(), value)) return 0;
        return static_cast<std::int32_t>(value);
    }
    if (text[separator] == '/') {
        std::uint64_t num = 0, den = 0;
        if (!ParseWhole(text.substr(0, separator), MAX_NUMERATOR, num) ||
            !ParseWhole(text.substr(separator + 1), MAX_DENOMINATOR, den))
            return 0;
        if (num == 0 || num >= den) return 0;
        return FractionTick(static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(den));
    }
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    // The smallest denominator that makes the decimal a whole number of parts.
    for (int d = 2; d <= MAX_DECIMAL_DENOMINATOR; ++d) {
        const double parts = x * d;
        if (OffWhole(parts) >= 0.00001) continue;
        const double num = std::nearbyint(parts);
        if (num < 1 || num > MAX_NUMERATOR) return 0;
        return FractionTick(static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(d));
    }
    return 0;
}

} // namespace morvid
