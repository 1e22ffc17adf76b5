/*
 * Turns an axis value into label text: it rounds the magnitude, then puts the zero, the decimals
 * and the sign back.
 */
#include "engine/axis_labels.h"

#include "engine/basic_numbers.h"
#include "engine/number_text.h"

#include <cmath>

namespace swellmark {

std::string FormatDevLabel(float value, int decimals) {
    double scale = std::pow(10.0, decimals);
    // The sign is off here, so halves round away from zero: (−2.5, 0) gives Int(3.0) = 3 and "-3".
    double rounded = Int(std::fabs(static_cast<double>(value)) * scale + 0.5) / scale;
    // rounded is never negative, so the character dropped is only the sign's place.
    std::string text = S(rounded).substr(1);
    if (rounded > 0 && rounded < 1 && decimals > 0) text = "0" + text;
    if (decimals > 0) {
        std::size_t point = text.find('.');
        if (point == std::string::npos) {
            text += ".";
            point = text.size() - 1;
        }
        while (static_cast<int>(text.size() - point - 1) < decimals)
            text += "0";
    }
    if (value < 0 && rounded > 0) text = "-" + text;
    return text;
}

} // namespace swellmark
