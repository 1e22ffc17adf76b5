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

// The documents' texts.
inline constexpr int IDS_REPORT_TITLE = 61453;     // after the method chart's title
inline constexpr int IDS_DAILY_BARS_TITLE = 61458; // the date
inline constexpr int IDS_NO_PRICES_ON_DAY = 61471;
inline constexpr int IDS_CLEAR_STEPS_QUESTION = 61475;
inline constexpr int IDS_STEPS_CLEARED = 61476;
inline constexpr int IDS_LONG_RUN_QUESTION = 61477;
inline constexpr int IDS_OPTIMIZE_ALL_TITLE = 61478;
inline constexpr int IDS_OPTIMIZE_FAVOURITES_TITLE = 61479;
inline constexpr int IDS_SIGNALS_ALL_TITLE = 61480;        // year, month, day
inline constexpr int IDS_SIGNALS_FAVOURITES_TITLE = 61481; // year, month, day
inline constexpr int IDS_VERY_LONG_RUN_QUESTION = 61482;
inline constexpr int IDS_BATCH_PROGRESS = 61483; // the count of items
inline constexpr int IDS_NO_SIGNALS = 61485;
inline constexpr int IDS_ALL_CODES_DATE_TITLE = 61487;     // the batch's date dialog, all codes
inline constexpr int IDS_FAVOURITES_DATE_TITLE = 61489;    // the batch's date dialog, the favourites
inline constexpr int IDS_OPTIMIZED_VARIABLE_LINE = 61495;  // label, N, profit
inline constexpr int IDS_OPTIMIZED_NO_SIGNAL_LINE = 61496; // label
inline constexpr int IDS_OPTIMIZED_STANDARD_LINE = 61497;  // label, profit
inline constexpr int IDS_STEP_FIXED = 61504;               // yen per tick
inline constexpr int IDS_STEP_STANDARD = 61505;
inline constexpr int IDS_STEP_VARIABLE = 61506;          // N
inline constexpr int IDS_STEP_FIXED_TICKS = 61507;       // yen per tick (a real)
inline constexpr int IDS_STEP_STANDARD_TICKS = 61508;    // yen per tick (a real)
inline constexpr int IDS_ALL_MONTHS_DATE_TITLE = 61536;  // the all-months sheet's date dialog
inline constexpr int IDS_FAVOURITE_BARS_CAPTION = 62010; // the favourites' daily sheet
inline constexpr int IDS_DAILY_BARS_HEADER = 62013;
inline constexpr int IDS_ALL_CODES_HEADER = 62014;
inline constexpr int IDS_OPTIMIZED_HEADER = 62015;
inline constexpr int IDS_SET_VARIABLE_STEP_QUESTION = 62018; // label, N
inline constexpr int IDS_SET_STANDARD_STEP_QUESTION = 62019; // label
inline constexpr int IDS_SET_UNSET_STEPS_QUESTION = 62020;   // the count without a step
inline constexpr int IDS_APPLIED_MARK = 62021;               // marks a line whose step was set
inline constexpr int IDS_SELECTED_STEPS_APPLIED = 62023;     // the count set
inline constexpr int IDS_STEPS_APPLIED = 62024;              // the count set
inline constexpr int IDS_NO_CODE_PROPERTIES = 62035;

} // namespace morvid
