/*
 * Moves the option pages' values between the profile, the pages' members and their controls,
 * checking them on the way. OnInitPage shows the members, OnKillActive reads the fields and
 * returns false to keep the page, and OnOK settles what is kept. The optimiser page holds its
 * checked values in checked_ until OnOK copies them to the options. EditOptions and
 * EditOptimizeOptions load from the profile, run the sheet, and store only when it was accepted.
 */
#include "option_pages.h"

#include "config_dialog.h"

#include "core/ui/shell/rules/shell_commands.h"

#include <common/selection/number_text.h>

#include <platform/ui/framework_texts.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace morvid {

namespace {

// Zero and negative values show as an empty field.
std::string PositiveText(long value) {
    return value > 0 ? std::to_string(value) : std::string();
}

// The names of the fields a refusal of these pages gives.
constexpr const char* WIDTH_LABEL = "表示幅";
constexpr const char* LOWEST_LABEL = "変動キザミ(最小)";
constexpr const char* HIGHEST_LABEL = "変動キザミ(最大)";
constexpr const char* YEARS_LABEL = "対象期間(直近の年数)";
// Two fields that do not go together: each named.
constexpr const char* HIGHEST_BELOW_LOWEST = "項目[%s]が項目[%s]より小さくなっています。";
constexpr const char* INCREMENT_ABOVE_SPAN = "項目[%s]が最大と最小の差%dより大きくなっています。";
// The period in years the page takes.
constexpr long YEARS_LOW = 1, YEARS_HIGH = 10;

// The format may use at most three int placeholders, in the order a, b, c; surplus arguments are
// ignored. The result is cut at 255 bytes.
std::string Formatted(const std::string& format, int a, int b = 0, int c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), a, b, c);
    return text;
}

} // namespace

void CConfigDefaultPage::OnInitPage() {
    using namespace default_page_ids;
    controls_.set_text(Width, std::to_string(width_));
    controls_.set_checked(StartUp, start_up_ != 0);
}

bool CConfigDefaultPage::OnKillActive() {
    return Read();
}

// Both members change only if the width reads; a refused width leaves start_up_ as it was too.
bool CConfigDefaultPage::Read() {
    using namespace default_page_ids;
    long width = 0;
    if (!ReadIntegerField(services_, controls_, Width, width, INT32_MIN, INT32_MAX, WIDTH_LABEL)) return false;
    width_ = static_cast<int>(width);
    start_up_ = controls_.checked(StartUp) ? 1 : 0;
    return true;
}

void CConfigDefaultPage::OnOK() {
    using namespace default_page_ids;
    // A width that does not read keeps what was stored (the page was refused on leaving it).
    if (!Read()) return;
    // The limit applies at OK only, so the page can be left with a larger width; OK then warns and
    // cuts width_ to the limit.
    if (!services_.stock_options || width_ <= StockWidthLimit) return;
    services_.Box(services_.String(IDS_WIDTH_LIMIT), platform::MbButtons::Ok, platform::MbIcon::Warning);
    width_ = StockWidthLimit;
}

void CConfigDefaultPage::OnClicked(int id) {
    using namespace default_page_ids;
    const bool six_months = id == SixMonths && !services_.stock_options;
    const int preset = id == ThreeMonths ? 70 : six_months ? 128 : id == OneYear ? 256 : 0;
    // Zero stands for no preset: another control, or SixMonths in the stock edition.
    if (!preset) return;
    Read();
    // Only the field gets the preset; width_ takes it at the next Read.
    controls_.set_text(Width, std::to_string(preset));
}

void CKizamiOptimizePage::OnInitPage() {
    using namespace optimize_page_ids;
    controls_.set_text(Lowest, PositiveText(options_.lowest_n));
    controls_.set_text(Highest, PositiveText(options_.highest_n));
    controls_.set_text(Increment, PositiveText(options_.n_increment));
    const int tax[] = {TaxWithheld, TaxDeclared, TaxNone};
    // The index in tax is the stored tax_method, so OnOK needs the same order.
    for (int i = 0; i < 3; ++i)
        controls_.set_checked(tax[i], options_.tax_method == i);
    const int period = options_.years;
    controls_.set_checked(ThreeYears, period == 3);
    controls_.set_checked(AllData, period == 10);
    controls_.set_checked(LastYears, period != 3 && period != 10);
    // A period of 5 checks LastYears and shows 5; 3 and 10 have their own radios and leave the
    // field empty, as does a stored value outside 1 to 9.
    controls_.set_text(Years, period != 3 && period != 10 && period >= 1 && period <= 9 ? std::to_string(period) : "");
    Update();
}

bool CKizamiOptimizePage::ReadPeriod(long& years) {
    using namespace optimize_page_ids;
    if (controls_.checked(ThreeYears)) {
        years = 3;
        return true;
    }
    if (controls_.checked(AllData)) {
        // AllData is stored as 10, so 10 typed under LastYears comes back as AllData when the page
        // next opens, just as 3 comes back as ThreeYears.
        years = 10;
        return true;
    }
    return ReadIntegerField(services_, controls_, Years, years, YEARS_LOW, YEARS_HIGH, YEARS_LABEL);
}

void CKizamiOptimizePage::Update() {
    using namespace optimize_page_ids;
    controls_.enable(Years, controls_.checked(LastYears));
}

void CKizamiOptimizePage::OnClicked(int id) {
    using namespace optimize_page_ids;
    if (id == ThreeYears || id == AllData || id == LastYears) Update();
    // Update comes first because a disabled field cannot take the focus.
    if (id == LastYears) controls_.focus(Years);
}

void CKizamiOptimizePage::OnTextChange(int id) {
    using namespace optimize_page_ids;
    if (id == Years || id == Increment) Update();
}

bool CKizamiOptimizePage::OnKillActive() {
    using namespace optimize_page_ids;
    // Each N is one the step settings take, and the increment fits the 16 bits it is stored in;
    // a field that is empty, no integer or out of its range is named with what it takes and keeps
    // the page, before the checks of the fields together.
    long lowest = 0, highest = 0, increment = 0, years = 0;
    if (!ReadIntegerField(services_, controls_, Lowest, lowest, INT32_MIN, INT32_MAX, LOWEST_LABEL) ||
        !CheckRangeField(services_, controls_, IDS_DIVISOR_RANGE, lowest, false, Lowest, LOWEST_LABEL))
        return false;
    if (!ReadIntegerField(services_, controls_, Highest, highest, INT32_MIN, INT32_MAX, HIGHEST_LABEL) ||
        !CheckRangeField(services_, controls_, IDS_DIVISOR_RANGE, highest, false, Highest, HIGHEST_LABEL))
        return false;
    const std::string increment_label = RangeLabel(services_, IDS_INCREMENT_RANGE);
    if (!ReadIntegerField(services_, controls_, Increment, increment, INT32_MIN, INT32_MAX, increment_label) ||
        !CheckRangeField(services_, controls_, IDS_INCREMENT_RANGE, increment, false, Increment))
        return false;
    if (!ReadPeriod(years)) return false;
    // A range that cannot be searched beeps, and says which field is at fault.
    char text[256] = "";
    // The id of the field at fault; 0 means the range can be searched.
    int at = 0;
    if (highest < lowest) {
        std::snprintf(text, sizeof text, HIGHEST_BELOW_LOWEST, HIGHEST_LABEL, LOWEST_LABEL);
        at = Highest;
    } else if (highest - lowest < increment) {
        // With 10 to 20 an increment of 10 still passes; 11 is refused and the box gives the
        // difference, 10.
        std::snprintf(text, sizeof text, INCREMENT_ABOVE_SPAN, increment_label.c_str(),
                      static_cast<int>(highest - lowest));
        at = Increment;
    }
    if (at) {
        services_.Beep();
        services_.Box(text, platform::MbButtons::Ok, platform::MbIcon::Warning);
        controls_.focus(at);
        return false;
    }
    // Set only after the checks above have passed: the narrowing casts rely on their ranges, and a
    // refusal keeps the values of the last good pass.
    checked_ = Checked{static_cast<std::uint32_t>(lowest), static_cast<std::uint32_t>(highest),
                       static_cast<std::uint16_t>(increment), static_cast<std::uint8_t>(years)};
    return true;
}

void CKizamiOptimizePage::OnOK() {
    using namespace optimize_page_ids;
    const int tax[] = {TaxWithheld, TaxDeclared, TaxNone};
    // The tax method comes straight from the radios and is stored even when checked_ is empty.
    for (int i = 0; i < 3; ++i)
        if (controls_.checked(tax[i])) options_.tax_method = static_cast<std::uint8_t>(i);
    // The fields as the page was last left with them, as they were checked; a page never left
    // well stores none of them.
    if (!checked_) return;
    options_.n_increment = checked_->increment;
    options_.lowest_n = checked_->lowest;
    options_.highest_n = checked_->highest;
    options_.years = checked_->years;
}

std::vector<std::pair<int, LineStyle>> LinePreset(int button) {
    using namespace line_page_ids;
    constexpr std::uint32_t SOLID = 0, DOTTED = 2, DASH_DOT = 3, BLACK = 0;
    std::vector<std::pair<int, LineStyle>> lines;
    if (button == Standard)
        for (int line = 0; line < 3; ++line)
            lines.emplace_back(line, DefaultLineStyle(line));
    if (button == ColourPrinter)
        for (int line = 3; line < 6; ++line)
            lines.emplace_back(line, DefaultLineStyle(line));
    // With one colour the three lines differ by dash pattern alone.
    if (button == MonochromePrinter) lines = {{3, {DASH_DOT, BLACK}}, {4, {SOLID, BLACK}}, {5, {DOTTED, BLACK}}};
    return lines;
}

OptimizeSummary SummariseOptimizeOptions(const DialogServices& services, const OptimizeOptions& options) {
    OptimizeSummary summary;
    summary.steps = Formatted(services.String(IDS_OPTIMIZE_VARIABLE_STEPS), static_cast<int>(options.lowest_n),
                              static_cast<int>(options.highest_n), options.n_increment) +
                    "\r\n";
    // The futures edition also optimises against the standard step.
    if (!services.stock_options) summary.steps = services.String(IDS_OPTIMIZE_STANDARD_STEP) + "\r\n" + summary.steps;
    summary.period = Formatted(services.String(IDS_OPTIMIZE_YEARS), options.years);
    std::istringstream taxes(services.String(IDS_TAX_METHODS));
    std::string line;
    // The string holds one method per line: tax_method 1 takes the second. An index past the last
    // line leaves summary.tax empty.
    for (int i = 0; std::getline(taxes, line, '\n'); ++i)
        if (i == options.tax_method) summary.tax = line;
    return summary;
}

bool EditOptions(PAppProfile& profile, int command, const OptionSheetRun& sheet) {
    int width = profile.DefaultDayWidth(-1);
    int start_up = 1;
    profile.AutoOpen(start_up, false);
    OptimizeOptions options;
    profile.ProfileKizamiOptimize(options, false);
    // The chart settings command shows the line page alone, yet the width, optimiser and start-up
    // values still pass through the sheet and are stored again.
    const int pages = command == ID_CHART_SETTINGS ? OPTION_PAGE_LINES
                                                   : OPTION_PAGE_DEFAULTS | OPTION_PAGE_OPTIMIZE | OPTION_PAGE_LINES;
    if (!sheet || !sheet(IDS_OPTIONS_TITLE, pages, options, width, start_up)) return false;
    // Stored one after another, stopping at the first that fails; what was stored before it stays.
    if (!profile.DefaultDayWidth(width)) return false;
    if (!profile.ProfileKizamiOptimize(options, true)) return false;
    return profile.AutoOpen(start_up, true);
}

bool EditOptimizeOptions(PAppProfile& profile, OptimizeOptions& options, bool save, const OptionSheetRun& sheet) {
    // The caller's options take the profile's values even if the sheet is then cancelled. The
    // sheet edits a copy, so its changes reach options only on acceptance.
    profile.ProfileKizamiOptimize(options, false);
    OptimizeOptions copy = options;
    // Only the sheet's signature needs these two; their values are dropped afterwards.
    int width = 0, start_up = 0;
    if (!sheet || !sheet(IDS_OPTIMIZE_OPTIONS_TITLE, OPTION_PAGE_OPTIMIZE, copy, width, start_up)) return false;
    options = copy;
    return save ? profile.ProfileKizamiOptimize(options, true) : true;
}

} // namespace morvid
