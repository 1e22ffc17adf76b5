#pragma once
// The programs' string resources: one table per edition, code page 932 texts keyed by id.
#include <string_view>

namespace morvid {

struct StringResource {
    int id;
    const char* text;
};

// The text of a string resource of the futures edition; empty when there is none.
std::string_view LoadString(int id);

// String ids.
inline constexpr int IDS_CONTRACT_MONTH = 61470; // "%d年%2d月限": year modulo 100, month
inline constexpr int IDS_MODE_NAME = 61512;      // + method mode 0..3
inline constexpr int IDS_PRODUCT = 158;          // the product line of printed pages
inline constexpr int IDS_CLIPBOARD_FAILED = 61460;
inline constexpr int IDS_PAGE_NUMBER = 62011; // "%d/%d ページ": page, pages
inline constexpr int IDS_PRINT_TIME = 62012;  // the time stamp of printed pages (strftime)
// The program's windows.
inline constexpr int IDS_TEXT_FILTER = 130;        // the filter of the save-as-text dialog
inline constexpr int IDS_OTHER_FAVOURITES = 32966; // the favourites menu's last item
inline constexpr int IDS_ACTION_FIRST = 33100;     // "prompt\ncaption\ncommand" of each action-bar item
inline constexpr int IDS_TOOL_BAR = 61474;         // the tool bar's caption
inline constexpr int IDS_MONTH_MARKS = 62026;      // the twelve circled month numbers
inline constexpr int IDS_BAD_DATE = 62036;         // a date field the period dialog cannot read
inline constexpr int IDS_PERIOD_TOO_LONG = 62037;  // a custom period outside 0..2560

} // namespace morvid
