/*
 * Shared parsing and reporting for the stock commands. The parsers return false on bad text and
 * print nothing; the caller words the message and passes it to bad, whose 2 becomes the exit code.
 * Results go through emit, whose 1 marks a failed write.
 */
#include "stock_input.h"

#include "core/engine/cmorvid.h"
#include "core/engine/futures_records.h"
#include "core/engine/roll_date.h"

#include <platform/text_encoding.h>

#include <charconv>
#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace morvid_drive::stock_input {

int bad(const std::string& message) {
    platform::text::write_console(2, "morvid-drive: " + message + "\n");
    return 2;
}

int emit(const std::string& out) {
    return platform::text::write_console(STDOUT_FILENO, out) ? 0 : 1;
}

bool parse_int(std::string_view text, int& out) {
    // The whole text must be a number: "-5" passes, while "+5", " 5", "5x" and values beyond int
    // fail. After "5x" out already holds 5, so use it only on true.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool valid_code(const std::string& code) {
    if (code.empty() || code.size() > 7) return false;
    for (unsigned char c : code)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool parse_codes(const std::string& text, std::vector<std::string>& codes) {
    std::stringstream in(text);
    std::string code;
    while (std::getline(in, code, ','))
        if (!valid_code(code))
            return false;
        else
            codes.push_back(code);
    return !codes.empty();
}

bool parse_date(const std::string& text, ledra::Date& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c catches trailing text: "24/01/05x" converts four items, not three, and is
    // refused.
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 0 || y > 99 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    // Built from its parts so that the engine's commands need nothing of the database.
    const std::int32_t code = morvid::DateCode(y < 44 ? 2000 + y : 1900 + y, m, d);
    // The ranges above let 24/02/30 through; this check refuses it.
    if (!morvid::IsValidDateCode(code)) return false;
    date = morvid::DateOfCode(code);
    return static_cast<bool>(date);
}

} // namespace morvid_drive::stock_input
