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

} // namespace morvid
