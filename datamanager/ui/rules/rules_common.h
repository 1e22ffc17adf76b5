#pragma once
// What the data manager's dialogs and commands share: its profile, date texts, the name copy.
#include "rules/control_ids.h"

#include <ledra/date.h>

#include <platform/settings_store.h>

#include <cstddef>
#include <string>

namespace cordtmgr {

// "Software\Corvane\Cor Data Manager".
platform::Profile profile();
inline constexpr const char* LastSelection = "LastSelection";

// "yy/mm/dd" and "yy/mm".
std::string date_text(ledra::Date date);
std::string month_text(ledra::Month month);

// The first `limit` bytes of a CP932 text, never ending in half a double-byte character.
std::string cut_cp932(const std::string& text, std::size_t limit);
// Copies a name into a name record's field of `size` bytes: at most size - 1 bytes, cut at a
// character boundary, always NUL-terminated.
void copy_name(char* field, std::size_t size, const std::string& name);

} // namespace cordtmgr
