// Date, month and code readers over arbitrary text (dates come from price files and dialogs).
#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input has no terminating zero; the copy supplies one for the readers taking c_str(),
    // which stop at an embedded zero while the stream sees the whole text.
    std::string text(reinterpret_cast<const char*>(data), size);
    ledra::Date d(text.c_str());
    ledra::Month m(text.c_str());
    std::istringstream is(text);
    ledra::Date read;
    while (is >> read) {
    }
    std::ostringstream os;
    os << d << m << read << d.english() << d.day_of_week() << d.day_in_year();
    (void)(d + 40);
    (void)(d - 40);
    (void)d.forward_month(13);
    (void)d.backward_month(13);
    (void)(m + 25);
    (void)(m - 25);
    // The second code starts halfway through the input, so one input yields two different codes to
    // subtract; an empty input gives two empty texts.
    ledra::StockCode a(text.c_str()), b(text.substr(size / 2).c_str());
    (void)(a - b);
    return 0;
}
