/*
 * Keeps the shared state's text and list helpers, which hold names to a fixed length and list
 * counts within the stored entries.
 */
#include "engine/swell_state.h"

#include <platform/text_encoding.h>

#include <algorithm>

namespace swellmark {

SwellState::SwellState() = default;

std::string fixed_length_text(std::string_view cp932, int characters) {
    std::string out;
    int taken = 0;
    std::size_t i = 0;
    while (i < cp932.size() && taken < characters) {
        // A two-byte character counts once, so three of them padded to 10 take 6 + 7 = 13 bytes. A
        // lead byte at the very end is taken alone.
        std::size_t length =
            platform::text::is_cp932_lead(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
        out.append(cp932.substr(i, length));
        i += length;
        ++taken;
    }
    out.append(static_cast<std::size_t>(characters - taken), ' ');
    return out;
}

void SwellState::set_chosen_name(std::string_view name) {
    ChosenName = fixed_length_text(name, 10);
}

TurningPointTable SwellState::scan_turning_points() {
    return {&WaveTurnCount, WaveTurnValue.data(), WaveTurnDay.data(), WaveTurnConfirm.data(), ScanTurningPoints};
}

int SwellState::listed_count() const {
    // Entry 0 is not counted: 81 codes allow at most 80 stocks. The casts come before the
    // subtraction, so an empty list gives -1 and not a huge unsigned number.
    return std::min(
        {static_cast<int>(ListCount), static_cast<int>(ListCodes.size()) - 1, static_cast<int>(ListNames.size()) - 1});
}

} // namespace swellmark
