#include "model/number_text.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace chart {

std::string real_text(double value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

std::string truncated_text(double value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    // Adding 0 turns the -0 of a small negative value into 0.
    s << std::fixed << std::setprecision(0) << std::trunc(value) + 0.0;
    return s.str();
}

} // namespace chart
