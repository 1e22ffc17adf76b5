#pragma once
// The stock edition's string resources (code page 932), keyed by id.
#include <string_view>

namespace morvid::stock {

// The text of a string resource of the stock edition (the shared text where it words none of
// its own); empty when there is none.
std::string_view LoadStockString(int id);

inline constexpr int IDS_STANDARD_STEP = 61455;    // "標準キザミ"
inline constexpr int IDS_VARIABLE_STEP = 61456;    // N
inline constexpr int IDS_DAILY_TITLE = 61458;      // the date
inline constexpr int IDS_BAND_FIRST = 61469;       // the lowest band's step
inline constexpr int IDS_BAND_NEXT = 61470;        // a band's lower limit and step
inline constexpr int IDS_LONG_RUN = 61477;         // the question before a run over all codes
inline constexpr int IDS_BEST_STEP = 61495;        // label, N, profit per share
inline constexpr int IDS_NO_SIGNAL = 61496;        // label
inline constexpr int IDS_NO_PRICES = 61497;        // the code
inline constexpr int IDS_FAVOURITES_DAILY = 62010; // caption of the favourites' date dialog
inline constexpr int IDS_SHEET_HEADER = 62013;
inline constexpr int IDS_DAILY_HEADER = 62014;
inline constexpr int IDS_OPTIMISER_HEADER = 62015;

} // namespace morvid::stock
