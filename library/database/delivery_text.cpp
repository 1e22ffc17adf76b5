#include <ledra/delivery_text.h>

#include <locale>
#include <sstream>
#include <string>

namespace ledra {

namespace {

// Reads the whole word with a value's stream reader; false when anything is left over.
template <class T> bool read_whole(std::string_view word, T& value) {
    std::istringstream is{std::string(word)};
    is.imbue(std::locale::classic());
    is >> value;
    return !is.fail() && is.peek() == std::char_traits<char>::eof();
}

} // namespace

DeliveryText read_delivery(std::string_view word, Date& delivery) {
    delivery = Date();
    if (word == "00/00/00" || word == "00/00" || word == "0") return DeliveryText::none;
    Date day;
    if (read_whole(word, day) && day) {
        delivery = day;
        return DeliveryText::date;
    }
    Month month;
    if (read_whole(word, month) && month) {
        delivery = month.date();
        return DeliveryText::month;
    }
    return DeliveryText::unreadable;
}

} // namespace ledra
