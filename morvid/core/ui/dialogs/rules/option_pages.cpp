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

std::string PositiveText(long value) {
    return value > 0 ? std::to_string(value) : std::string();
}

int Integer(const common::instrument::DialogControls& controls, int id) {
    return std::atoi(controls.text(id).c_str());
}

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

bool CConfigDefaultPage::Read() {
    using namespace default_page_ids;
    const std::optional<int> width = common::selection::parse_integer(controls_.text(Width));
    if (!width) {
        services_.Box(platform::ui::framework_texts::NotAnInteger, platform::MbButtons::Ok, platform::MbIcon::Warning);
        controls_.focus(Width);
        return false;
    }
    width_ = *width;
    start_up_ = controls_.checked(StartUp) ? 1 : 0;
    return true;
}

void CConfigDefaultPage::OnOK() {
    using namespace default_page_ids;
    Read();
    if (!services_.stock_options || width_ <= StockWidthLimit) return;
    services_.Box(services_.String(IDS_WIDTH_LIMIT), platform::MbButtons::Ok, platform::MbIcon::Warning);
    width_ = StockWidthLimit;
}

void CConfigDefaultPage::OnClicked(int id) {
    using namespace default_page_ids;
    const bool six_months = id == SixMonths && !services_.stock_options;
    const int preset = id == ThreeMonths ? 70 : six_months ? 128 : id == OneYear ? 256 : 0;
    if (!preset) return;
    Read();
    controls_.set_text(Width, std::to_string(preset));
}

void CKizamiOptimizePage::OnInitPage() {
    using namespace optimize_page_ids;
    controls_.set_text(Lowest, PositiveText(options_.lowest_n));
    controls_.set_text(Highest, PositiveText(options_.highest_n));
    controls_.set_text(Increment, PositiveText(options_.n_increment));
    const int tax[] = {TaxWithheld, TaxDeclared, TaxNone};
    for (int i = 0; i < 3; ++i)
        controls_.set_checked(tax[i], options_.tax_method == i);
    const int period = options_.years;
    controls_.set_checked(ThreeYears, period == 3);
    controls_.set_checked(AllData, period == 10);
    controls_.set_checked(LastYears, period != 3 && period != 10);
    controls_.set_text(Years, period != 3 && period != 10 && period >= 1 && period <= 9 ? std::to_string(period) : "");
    Update();
}

int CKizamiOptimizePage::ReadPeriod() const {
    using namespace optimize_page_ids;
    if (controls_.checked(ThreeYears)) return 3;
    if (controls_.checked(AllData)) return 10;
    return Integer(controls_, Years);
}

void CKizamiOptimizePage::Update() {
    using namespace optimize_page_ids;
    controls_.enable(Years, controls_.checked(LastYears));
}

void CKizamiOptimizePage::OnClicked(int id) {
    using namespace optimize_page_ids;
    if (id == ThreeYears || id == AllData || id == LastYears) Update();
    if (id == LastYears) controls_.focus(Years);
}

void CKizamiOptimizePage::OnTextChange(int id) {
    using namespace optimize_page_ids;
    if (id == Years || id == Increment) Update();
}

bool CKizamiOptimizePage::OnKillActive() {
    using namespace optimize_page_ids;
    // Each N is one the step settings take, and the increment fits the 16 bits it is stored in;
    // a field out of its range says so and keeps the page, before the page's own checks.
    long lowest = 0, highest = 0, increment = 0;
    if (!ReadIntegerField(services_, controls_, Lowest, lowest, INT32_MIN, INT32_MAX) ||
        !CheckRangeField(services_, controls_, IDS_DIVISOR_RANGE, lowest, false, Lowest))
        return false;
    if (!ReadIntegerField(services_, controls_, Highest, highest, INT32_MIN, INT32_MAX) ||
        !CheckRangeField(services_, controls_, IDS_DIVISOR_RANGE, highest, false, Highest))
        return false;
    if (!ReadIntegerField(services_, controls_, Increment, increment, INT32_MIN, INT32_MAX) ||
        !CheckRangeField(services_, controls_, IDS_INCREMENT_RANGE, increment, false, Increment))
        return false;
    const int period = ReadPeriod();
    const bool fine = lowest > 0 && highest > 0 && increment > 0 && highest >= lowest &&
                      highest - lowest >= increment && period >= 1 && period <= 10;
    if (!fine) services_.Beep();
    return fine;
}

void CKizamiOptimizePage::OnOK() {
    using namespace optimize_page_ids;
    options_.n_increment = static_cast<std::uint16_t>(Integer(controls_, Increment));
    options_.lowest_n = static_cast<std::uint32_t>(Integer(controls_, Lowest));
    options_.highest_n = static_cast<std::uint32_t>(Integer(controls_, Highest));
    const int tax[] = {TaxWithheld, TaxDeclared, TaxNone};
    for (int i = 0; i < 3; ++i)
        if (controls_.checked(tax[i])) options_.tax_method = static_cast<std::uint8_t>(i);
    options_.years = static_cast<std::uint8_t>(ReadPeriod());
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
    const int pages = command == ID_CHART_SETTINGS ? OPTION_PAGE_LINES
                                                   : OPTION_PAGE_DEFAULTS | OPTION_PAGE_OPTIMIZE | OPTION_PAGE_LINES;
    if (!sheet || !sheet(IDS_OPTIONS_TITLE, pages, options, width, start_up)) return false;
    if (!profile.DefaultDayWidth(width)) return false;
    if (!profile.ProfileKizamiOptimize(options, true)) return false;
    return profile.AutoOpen(start_up, true);
}

bool EditOptimizeOptions(PAppProfile& profile, OptimizeOptions& options, bool save, const OptionSheetRun& sheet) {
    profile.ProfileKizamiOptimize(options, false);
    OptimizeOptions copy = options;
    int width = 0, start_up = 0;
    if (!sheet || !sheet(IDS_OPTIMIZE_OPTIONS_TITLE, OPTION_PAGE_OPTIMIZE, copy, width, start_up)) return false;
    options = copy;
    return save ? profile.ProfileKizamiOptimize(options, true) : true;
}

} // namespace morvid
