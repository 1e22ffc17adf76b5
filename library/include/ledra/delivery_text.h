#pragma once
// The delivery word of an instrument's text form: a day ("yy/mm/dd" and the other forms the date
// reader takes), a contract month ("yy/mm"), or none. A word that is none of these names no
// instrument: read as none, it would put a contract's prices on the spot instrument, and read as
// the 1st of its month ("05/02/30"), on a contract that does not exist.
#include <ledra/date.h>

#include <string_view>

namespace ledra {

enum class DeliveryText {
    date,       // a valid day, read whole
    month,      // a valid month, read whole; the delivery is its 1st
    none,       // "00/00/00", or the zero of the other forms ("00/00", "0")
    unreadable, // anything else: the delivery is left 0
};

DeliveryText read_delivery(std::string_view word, Date& delivery);

} // namespace ledra
