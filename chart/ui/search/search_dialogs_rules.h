#pragma once
// The rules of the search, verification and condition dialogs without their windows: the "?"
// exchange of real parameters, the "LastSelection" values, and the OK checks in their order,
// each naming the control that gets the focus.
#include "search/search_condition.h"
#include "search/search_settings.h"

#include <ledra/date.h>
#include <platform/settings_store.h>

#include <functional>
#include <optional>
#include <string>

namespace chart::search_dialogs {

inline constexpr const char* ProfileSection = "LastSelection";
// The remark of a condition: one line within the archive's string limit (CP932 bytes).
inline constexpr int RemarkLimit = 1027;

// A refused OK or exchange: the message (exclamation box) and the control to focus.
struct Refusal {
    std::string text;
    int control = 0;
    bool operator==(const Refusal&) const = default;
};
using Check = std::optional<Refusal>;

// The text of a real edit that takes "?": the variable marker, or the framework's number
// reading; the bad-number message otherwise.
std::optional<std::string> ReadVariableReal(const std::string& text, double& value);
std::optional<std::string> ReadReal(const std::string& text, double& value);
// What such an edit shows: "?" at or below the marker, else the framework's form.
std::string VariableRealText(double value);

// Reals in the profile: "%.16g" in the C locale; an empty text reads 0.
std::string ProfileRealText(double value);
double ProfileReal(const std::string& text);

// The months from the first date's month to the last date's month.
int InspectMonths(ledra::Date first, ledra::Date last);

// The library's "yy/mm/dd" text of a date.
std::string DateText(ledra::Date date);

void LoadSearchSettings(const platform::Profile& profile, SearchSettings& settings, ledra::Date latest);
void StoreSearchSettings(const platform::Profile& profile, const SearchSettings& settings);
void LoadInspectSettings(const platform::Profile& profile, InspectSettings& settings, ledra::Date latest);
// Also writes "InspectMonths" from the period.
void StoreInspectSettings(const platform::Profile& profile, const InspectSettings& settings);

// Whether a date is a trading day of the database.
using TradingDay = std::function<bool(ledra::Date)>;
// The newest day of the database, asked as a dialog opens (days are added while windows stay open).
using LatestDay = std::function<ledra::Date()>;

// The programs' trading-day check: the database's calendar holds the date.
bool IsDatabaseTradingDay(ledra::Date date);

// Search OK: the date (its edit), a trading day, a name group for the name-group market (its
// edit). Sets the search date and the market argument.
Check CheckSearch(SearchSettings& settings, const TradingDay& tradingDay);

// The real edits of the verification dialog, as typed.
struct InspectTexts {
    std::string entryArgs[3];
    std::string exitArgs[3];
    std::string optimMin, optimMax, commission, cutRate, cutDays;
};
// The exchange: the reals into the settings, with the framework's messages and ranges.
Check ExchangeInspect(const InspectTexts& texts, InspectSettings& settings);
InspectTexts InspectTextsOf(const InspectSettings& settings);
// Verification OK: the seven checks in order; sets the period dates and the market argument.
Check CheckInspect(InspectSettings& settings);

// Condition OK. leftPosition, rightPosition: the combos' list positions (-1 none); relation -1 none.
Check CheckCondition(int leftPosition, int relation, int rightPosition);

} // namespace chart::search_dialogs
