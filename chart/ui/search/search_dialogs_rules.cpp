/*
 * Converts the search dialogs' settings between profile entries, edit texts and numbers, and
 * decides whether an OK may go through. A dialog loads its settings here, shows them as text, and
 * on OK passes them to a check that returns either a refusal or nothing. The verification dialog
 * first runs its typed reals through an exchange, then the check. The store functions belong after
 * a passed check, since the checks also fill derived fields such as dates and the market argument.
 * Reals that may be left variable use one very low marker value, shown as "?", in both texts and
 * profile.
 */
#include "search/search_dialogs_rules.h"

#include "model/indicator_catalog.h"
#include "search/search_dialogs_condition.h"
#include "search/search_dialogs_search_property.h"
#include "search/search_dialogs_verification.h"

#include "common/selection/number_text.h"
#include <ledra/stock.h>
#include <platform/ui/framework_texts.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace chart::search_dialogs {

namespace texts = platform::ui::framework_texts;
namespace Inspect = inspect_property_ids;

namespace {

// Compared with <= rather than == throughout, so that the -inf a stored marker reads back as still
// counts as variable.
constexpr double Marker = VariableParameter;

// Pulls everything at or below the marker back to the marker itself, so a -inf from an earlier
// load is written as the same text as a fresh "?" and repeated load and store cycles don't alter
// the entry.
bool Stored(const platform::Profile& profile, const char* entry, double value) {
    return profile.write_string(ProfileSection, entry, ProfileRealText(value <= Marker ? Marker : value));
}

// The fallback is text, not a number, and goes through the same conversion as a stored entry: ""
// becomes 0 and "20" becomes 20.
double LoadReal(const platform::Profile& profile, const char* entry, const char* fallback) {
    return ProfileReal(profile.get_string(ProfileSection, entry, fallback));
}

// An empty text becomes the default date, which the checks test as false and refuse like an
// unreadable one.
ledra::Date ParseDate(const std::string& text) {
    return text.empty() ? ledra::Date() : ledra::Date(text.c_str());
}

} // namespace

// The result is the error, so nullopt means success. On failure value keeps what it held before.
std::optional<std::string> ReadReal(const std::string& text, double& value) {
    const auto number = common::selection::parse_number(text);
    if (!number) return std::string(texts::NotANumber);
    value = *number;
    return std::nullopt;
}

std::optional<std::string> ReadVariableReal(const std::string& text, double& value) {
    // Only the bare "?" is taken as the marker; a text such as "?1" goes on to the number reading.
    if (text == "?") {
        value = Marker;
        return std::nullopt;
    }
    return ReadReal(text, value);
}

// The inverse of ReadVariableReal: the marker and -inf both show as "?", which reads back as the
// marker.
std::string VariableRealText(double value) {
    return value <= Marker ? "?" : texts::real_text(value);
}

std::string ProfileRealText(double value) {
    std::ostringstream os;
    // The classic locale fixes the decimal point and leaves out digit grouping, so the stored text
    // doesn't depend on the user's regional settings: 1234.5 is written as 1234.5.
    os.imbue(std::locale::classic());
    os.precision(16);
    os << value;
    return os.str();
}

double ProfileReal(const std::string& text) {
    if (text.empty()) return 0;
    // The marker's 16-digit text overflows to -inf here, which still lies at or below the marker.
    return std::strtod(text.c_str(), nullptr);
}

// Days of the month are ignored. From 2021/11/30 to 2024/02/01 gives 3 * 12 + 2 - 11 = 27. The
// result is negative when the last date lies in an earlier month than the first.
int InspectMonths(ledra::Date first, ledra::Date last) {
    return (last.year() - first.year()) * 12 + last.month() - first.month();
}

std::string DateText(ledra::Date date) {
    char text[16];
    // The century is dropped: 2024/3/5 becomes "24/03/05", eight characters, well within the
    // buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.year() % 100, date.month(), date.day());
    return text;
}

// The date and the test mode aren't remembered: each load proposes the latest day, or an empty
// text when there is none, and switches test mode off.
void LoadSearchSettings(const platform::Profile& profile, SearchSettings& settings, ledra::Date latest) {
    settings.market_index = profile.get_int(ProfileSection, "MarketToSearch", 1);
    settings.name_group_path = profile.get_string(ProfileSection, "SearchLqn", "");
    settings.sort = profile.get_int(ProfileSection, "Sort", 0);
    settings.date_text = latest ? DateText(latest) : std::string();
    settings.test = false;
}

void StoreSearchSettings(const platform::Profile& profile, const SearchSettings& settings) {
    profile.write_int(ProfileSection, "MarketToSearch", settings.market_index);
    profile.write_string(ProfileSection, "SearchLqn", settings.name_group_path);
    profile.write_int(ProfileSection, "Sort", settings.sort);
}

// MarketToSearch and SearchLqn are the same entries the search dialog uses, so a market or name
// group chosen in one dialog is proposed by the other.
void LoadInspectSettings(const platform::Profile& profile, InspectSettings& s, ledra::Date latest) {
    s.direction = profile.get_int(ProfileSection, "EntryDirection", 0);
    s.hold = profile.get_int(ProfileSection, "HoldPositions", 0);
    s.exit_path = profile.get_string(ProfileSection, "ExitLqs", "");
    // -1 stands for no indicator chosen, which CheckInspect refuses until the user picks one.
    s.entry_indicator = profile.get_int(ProfileSection, "EntryIndicator", -1);
    s.exit_indicator = profile.get_int(ProfileSection, "ExitIndicator", -1);
    const char* entryKeys[3] = {"EntryArg1", "EntryArg2", "EntryArg3"};
    const char* exitKeys[3] = {"ExitArg1", "ExitArg2", "ExitArg3"};
    for (int i = 0; i < 3; ++i) {
        s.entry_args[i] = LoadReal(profile, entryKeys[i], "");
        s.exit_args[i] = LoadReal(profile, exitKeys[i], "");
    }
    s.test = profile.get_int(ProfileSection, "TestMode", 1) != 0;
    s.market_index = profile.get_int(ProfileSection, "MarketToSearch", 1);
    s.name_group_path = profile.get_string(ProfileSection, "SearchLqn", "");
    s.optim_min = LoadReal(profile, "OptimMin", "");
    s.optim_max = LoadReal(profile, "OptimMax", "");
    s.unit = profile.get_int(ProfileSection, "Qty", 0);
    s.commission = LoadReal(profile, "Commission", "");
    // Unlike the other reals, which fall back to 0, the two cut values have defaults of their own.
    s.cut_rate = LoadReal(profile, "CutRate", "20");
    s.cut_days = LoadReal(profile, "CutDays", "120");
    // The period is rebuilt from its length: with a latest day of 24/03/05 and 36 months it starts
    // at 21/03/05. Without a latest day both texts stay as the caller had them.
    if (latest) {
        const int months = profile.get_int(ProfileSection, "InspectMonths", 36);
        s.last_text = DateText(latest);
        s.first_text = DateText(latest.backward_month(months));
    }
}

// Expects settings that passed CheckInspect, because the period length is computed from both date
// texts.
void StoreInspectSettings(const platform::Profile& profile, const InspectSettings& s) {
    profile.write_int(ProfileSection, "EntryDirection", s.direction);
    profile.write_int(ProfileSection, "HoldPositions", s.hold);
    profile.write_string(ProfileSection, "ExitLqs", s.exit_path);
    profile.write_int(ProfileSection, "EntryIndicator", s.entry_indicator);
    profile.write_int(ProfileSection, "ExitIndicator", s.exit_indicator);
    const char* entryKeys[3] = {"EntryArg1", "EntryArg2", "EntryArg3"};
    const char* exitKeys[3] = {"ExitArg1", "ExitArg2", "ExitArg3"};
    for (int i = 0; i < 3; ++i) {
        Stored(profile, entryKeys[i], s.entry_args[i]);
        Stored(profile, exitKeys[i], s.exit_args[i]);
    }
    profile.write_int(ProfileSection, "MarketToSearch", s.market_index);
    profile.write_string(ProfileSection, "SearchLqn", s.name_group_path);
    Stored(profile, "OptimMin", s.optim_min);
    Stored(profile, "OptimMax", s.optim_max);
    profile.write_int(ProfileSection, "Qty", s.unit);
    Stored(profile, "Commission", s.commission);
    profile.write_int(ProfileSection, "TestMode", s.test ? 1 : 0);
    Stored(profile, "CutRate", s.cut_rate);
    Stored(profile, "CutDays", s.cut_days);
    // Only the length of the period is kept, not its dates: 21/03/05 to 24/03/20 stores 36, and
    // the next load counts 36 months back from the latest day then.
    profile.write_int(ProfileSection, "InspectMonths", InspectMonths(ParseDate(s.first_text), ParseDate(s.last_text)));
}

bool IsDatabaseTradingDay(ledra::Date date) {
    // A position of 0 is a valid day, so only negative results mean that the date isn't held.
    return ledra::Stock::datepos(date) >= 0;
}

Check CheckSearch(SearchSettings& settings, const TradingDay& tradingDay) {
    // The market argument is set before any check, so it changes even when the OK is refused.
    MarketArgument(settings.market_index, settings.name_group_path, settings.market);
    const ledra::Date date = ParseDate(settings.date_text);
    // This test must come before the trading-day question, which is then only asked about a real
    // date.
    if (!date) return Refusal{"検索日を「年/月/日」の形で指定してください。", search_property_ids::Date};
    if (!tradingDay(date)) return Refusal{"その日付は休場日です。", search_property_ids::Date};
    // Without a name group the tool would start with an empty market.
    if (settings.market_index == NameGroupMarket && settings.name_group_path.empty())
        return Refusal{"検索、検証対象の銘柄群ファイルを指定してください。", search_property_ids::NameGroup};
    // Written from the parsed date rather than copied from the edit, so the search gets the fixed
    // two-digit form however the user typed it.
    settings.search_date = DateText(date);
    return std::nullopt;
}

// The split between "?" texts and plain ones must match ExchangeInspect: the optimisation limits
// and the commission don't accept "?" there, so they aren't shown that way here.
InspectTexts InspectTextsOf(const InspectSettings& s) {
    InspectTexts t;
    for (int i = 0; i < 3; ++i) {
        t.entryArgs[i] = VariableRealText(s.entry_args[i]);
        t.exitArgs[i] = VariableRealText(s.exit_args[i]);
    }
    t.optimMin = texts::real_text(s.optim_min);
    t.optimMax = texts::real_text(s.optim_max);
    t.commission = texts::real_text(s.commission);
    t.cutRate = VariableRealText(s.cut_rate);
    t.cutDays = VariableRealText(s.cut_days);
    return t;
}

// Reads the edits in a fixed order and stops at the first refusal, so only one message appears per
// OK. Values read up to then are already in s, including one that failed its range; callers that
// need the old settings on a refusal must pass a copy.
Check ExchangeInspect(const InspectTexts& t, InspectSettings& s) {
    auto variable = [](const std::string& text, double& value, int control) -> Check {
        if (auto error = ReadVariableReal(text, value)) return Refusal{*error, control};
        return std::nullopt;
    };
    auto plain = [](const std::string& text, double& value, int control) -> Check {
        if (auto error = ReadReal(text, value)) return Refusal{*error, control};
        return std::nullopt;
    };
    for (int i = 0; i < 3; ++i)
        if (auto refusal = variable(t.entryArgs[i], s.entry_args[i], Inspect::EntryParameters.edits[i])) return refusal;
    for (int i = 0; i < 3; ++i)
        if (auto refusal = variable(t.exitArgs[i], s.exit_args[i], Inspect::ExitParameters.edits[i])) return refusal;
    if (auto refusal = plain(t.optimMin, s.optim_min, Inspect::OptimMin)) return refusal;
    if (auto refusal = plain(t.optimMax, s.optim_max, Inspect::OptimMax)) return refusal;
    if (auto refusal = plain(t.commission, s.commission, Inspect::Commission)) return refusal;
    // Both limits are allowed: 0 and 10 pass, 10.5 is refused.
    if (s.commission < 0 || s.commission > 10) return Refusal{texts::number_out_of_range(0, 10), Inspect::Commission};
    if (auto refusal = variable(t.cutRate, s.cut_rate, Inspect::CutRate)) return refusal;
    // The marker is the evaluator's to sweep; numbers keep the range.
    if (s.cut_rate > Marker && (s.cut_rate < 0 || s.cut_rate > 100))
        return Refusal{texts::number_out_of_range(0, 100), Inspect::CutRate};
    if (auto refusal = variable(t.cutDays, s.cut_days, Inspect::CutDays)) return refusal;
    return std::nullopt;
}

// Expects ExchangeInspect to have filled the parameters already, as the same-day rule compares
// them.
Check CheckInspect(InspectSettings& s) {
    MarketArgument(s.market_index, s.name_group_path, s.market);
    if (s.entry_indicator < 0) return Refusal{"条件に合致したらいつ仕掛けるか指定してください。", Inspect::Entry};
    if (s.exit_indicator < 0) return Refusal{"条件に合致したらいつ手仕舞うか指定してください。", Inspect::Exit};
    // A range test, so it relies on the price indicators having consecutive ids from Open to
    // Close.
    auto isPrice = [](int id) { return id >= indicator::Open && id <= indicator::Close; };
    // For prices a larger first parameter means an earlier day. With entry 0 and exit 1 the exit
    // would precede the entry and is refused; equal values pass.
    if (s.hold == HoldSameDay && isPrice(s.entry_indicator) && isPrice(s.exit_indicator) &&
        s.exit_args[0] > s.entry_args[0])
        return Refusal{"手仕舞いは仕掛けより後でなければなりません。", Inspect::Exit};
    if (s.hold == HoldUntilExit && s.exit_path.empty())
        return Refusal{"手仕舞い条件の検索条件ファイルを作り、指定してください。", Inspect::ExitPath};
    if (s.market_index == NameGroupMarket && s.name_group_path.empty())
        return Refusal{"検索、検証対象の銘柄群ファイルを指定してください。", Inspect::NameGroup};
    const ledra::Date first = ParseDate(s.first_text);
    if (!first) return Refusal{"開始日を「年/月/日」の形で指定してください。", Inspect::First};
    const ledra::Date last = ParseDate(s.last_text);
    if (!last) return Refusal{"終了日を「年/月/日」の形で指定してください。", Inspect::Last};
    // Both dates are set only once both texts have been read, so a refusal never leaves one new
    // date beside an old one.
    s.first_date = DateText(first);
    s.last_date = DateText(last);
    return std::nullopt;
}

Check CheckCondition(int leftPosition, int relation, int rightPosition) {
    if (leftPosition < 0) return Refusal{"1番目の指標を選んでください。", condition_ids::Left};
    if (relation < 0) return Refusal{"条件を選んでください。", condition_ids::Relation};
    // Relations up to RelationCrossedUp compare two indicators; the later ones describe the turn
    // or direction of the first alone and need no second. Position 0 in the right list counts as
    // no choice, just like -1.
    if (relation <= RelationCrossedUp && rightPosition <= 0)
        return Refusal{"2番目の指標が必要です。", condition_ids::Right};
    // The list position is compared directly with an indicator id, so the left list must keep the
    // constant at the position equal to its id.
    if (leftPosition == indicator::Constant) return Refusal{"定数との比較が誤っています。", condition_ids::Left};
    return std::nullopt;
}

} // namespace chart::search_dialogs
