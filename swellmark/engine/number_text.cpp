/*
 * Turns numbers into text by taking decimal digits from the exponent form of snprintf and placing
 * the point by hand. The plain texts limit only the significant digits, while the patterned text
 * takes 15 of them and rounds those again at the pattern's last decimal. Values that are not
 * finite are treated as zero on both routes.
 */
#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace swellmark {

namespace {

// The decimal digits of |value| to `significant` digits: the digits without trailing zeros and
// the power of ten of the first one (1234 -> "1234", 3; 0.05 -> "5", −2).
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits significant_digits(double value, int significant) {
    char buffer[64];
    // The exponent form has one digit before the point, hence significant − 1 after it. 12.5 to 7
    // digits gives 1.250000e+01, kept as "125" with exponent 1.
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
    Digits d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits.push_back(*p);
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string plain_decimal(double value, int significant) {
    if (value == 0 || !std::isfinite(value)) return " 0";
    Digits d = significant_digits(value, significant);
    std::string out = value < 0 ? "-" : " ";
    int count = static_cast<int>(d.digits.size());
    if (d.exponent >= 0) {
        // 1200 arrives as "12" with exponent 3, so whole is 4 and two zeros are appended; 12.5
        // arrives as "125" with whole 2 and is split after the second digit.
        int whole = d.exponent + 1;
        if (count <= whole) {
            out += d.digits + std::string(whole - count, '0');
        } else {
            out += d.digits.substr(0, whole) + "." + d.digits.substr(whole);
        }
    } else {
        out += '.';
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    }
    return out;
}

// |value| rounded half away from zero to `decimals` places, read from its 15 significant
// digits as the digits before and after the point.
void rounded_parts(double value, int decimals, std::string& whole, std::string& fraction) {
    whole.clear();
    fraction.clear();
    Digits d = significant_digits(value, 15);
    if (value == 0) d = Digits{"0", 0};
    // All digits from 10^(exponent) down to 10^(−decimals).
    int keep = d.exponent + 1 + decimals;
    std::string digits = d.digits;
    int first_power = d.exponent; // power of ten of digits[0]
    // keep counts the digits down to the last decimal place. Below 0 the value cannot round up to
    // that place: 0.004 with one decimal gives −1 and becomes zero.
    if (keep < 0) {
        // assign(1, '0') rather than = "0", which GCC 12 misreads as an overlapping copy
        // (-Wrestrict) in optimised builds.
        digits.assign(1, '0');
        first_power = 0;
        keep = 1 + decimals;
    } else {
        if (static_cast<int>(digits.size()) > keep) {
            // The next digit alone decides, and it comes from the 15-digit text, not the binary
            // value. So 2.675 to two decimals gives 2.68, although the stored double lies slightly
            // below the half.
            bool up = digits[keep] >= '5';
            digits.resize(keep);
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0)
                    ++digits[i];
                else {
                    // The carry ran off the front, so the number gains a digit: 9.96 to one
                    // decimal turns "996" into "100" with first_power 1, read as 10.0.
                    digits.insert(digits.begin(), '1');
                    ++first_power;
                    ++keep;
                }
            }
        }
        // keep is still 0 only when the first digit, one place below the last decimal, did not
        // round up: 0.04 to one decimal is zero, while 0.06 has become 0.1 above.
        if (keep == 0) {
            digits.assign(1, '0');
            first_power = 0;
            keep = 1 + decimals;
        }
    }
    digits.resize(keep, '0');
    // Place the point: digits[0] is 10^first_power.
    if (first_power >= 0) {
        whole = digits.substr(0, first_power + 1);
        fraction = digits.substr(first_power + 1);
    } else {
        whole = "";
        fraction = std::string(-first_power - 1, '0') + digits;
    }
    fraction.resize(decimals, '0');
    // A whole part of zero becomes empty, which leaves it to the pattern's '0' digits whether a
    // zero is written.
    std::size_t nonzero = whole.find_first_not_of('0');
    whole = nonzero == std::string::npos ? std::string() : whole.substr(nonzero);
}

} // namespace

std::string S(long long value) {
    std::string text = value < 0 ? "" : " ";
    text += std::to_string(value);
    return text;
}

std::string S(int value) {
    return S(static_cast<long long>(value));
}

std::string S(float value) {
    return plain_decimal(value, 7);
}

std::string S(double value) {
    return plain_decimal(value, 15);
}

std::string FNNUM(std::int16_t n) {
    return S(static_cast<int>(n)).substr(1);
}

std::string format_number(double value, std::string_view pattern) {
    std::size_t point = pattern.find('.');
    std::string_view integer_pattern = pattern.substr(0, point);
    std::string_view decimal_pattern = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    int min_whole = 0;
    bool thousands = false;
    for (char c : integer_pattern) {
        if (c == '0') ++min_whole;
        if (c == ',') thousands = true;
    }
    int decimals = 0, min_decimals = 0;
    for (char c : decimal_pattern) {
        if (c == '0' || c == '#') ++decimals;
        if (c == '0') min_decimals = decimals;
    }
    if (!std::isfinite(value)) value = 0;

    std::string whole, fraction;
    rounded_parts(value, decimals, whole, fraction);
    bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(fraction.size()) > min_decimals && fraction.back() == '0')
        fraction.pop_back();
    if (static_cast<int>(whole.size()) < min_whole) whole.insert(0, min_whole - whole.size(), '0');
    if (thousands) {
        // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567
        // and then 1,234,567.
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(whole.begin() + at, ',');
    }
    std::string out = value < 0 && !zero ? "-" : "";
    out += whole;
    if (point != std::string_view::npos) out += "." + fraction;
    return out;
}

} // namespace swellmark
