#pragma once
// The option pages without their windows: the defaults page (140, "デフォルト設定") and the
// optimiser page (154, "損益計算"); the optimiser summary's texts (155); and how the settings
// object reads and writes what the sheet edits.
#include "dialog_services.h"

#include "common/instrument/dialog_controls.h"

#include "core/data/profile_values.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace morvid {

namespace default_page_ids {
inline constexpr int Page = 140;
inline constexpr int Width = 1016, StartUp = 1078;
inline constexpr int ThreeMonths = 1017, SixMonths = 1019, OneYear = 1018;
// The widest default of the stock edition: ten years of bars.
inline constexpr int StockWidthLimit = 2560;
} // namespace default_page_ids

inline constexpr int IDS_WIDTH_LIMIT = 62037;
// The optimiser's increment of N: label, minimum and maximum.
inline constexpr int IDS_INCREMENT_RANGE = 62040;

namespace optimize_page_ids {
inline constexpr int Page = 154;
inline constexpr int Lowest = 1065, Highest = 1066, Increment = 1067;
inline constexpr int ThreeYears = 1054, AllData = 1025, LastYears = 1022, Years = 1011;
inline constexpr int TaxWithheld = 1056, TaxDeclared = 1057, TaxNone = 1058;
} // namespace optimize_page_ids

namespace optimize_info_ids {
inline constexpr int Dialog = 155;
inline constexpr int Steps = 1077, Period = 1079, Tax = 1080, Change = 1076;
} // namespace optimize_info_ids

// Pages of the option sheet.
inline constexpr int OPTION_PAGE_DEFAULTS = 1;
inline constexpr int OPTION_PAGE_OPTIMIZE = 2;
inline constexpr int OPTION_PAGE_LINES = 4;
inline constexpr int IDS_OPTIONS_TITLE = 61448;
inline constexpr int IDS_OPTIMIZE_OPTIONS_TITLE = 61486;
// The optimisation summary's lines.
inline constexpr int IDS_OPTIMIZE_VARIABLE_STEPS = 61488; // lowest n, highest n, increment
inline constexpr int IDS_OPTIMIZE_YEARS = 61490;          // years
inline constexpr int IDS_OPTIMIZE_STANDARD_STEP = 61491;
inline constexpr int IDS_TAX_METHODS = 61492; // one line per tax method

class CConfigDefaultPage {
public:
    CConfigDefaultPage(DialogServices services, common::instrument::DialogControls& controls, int& width, int& start_up)
        : services_(std::move(services)), controls_(controls), width_(width), start_up_(start_up) {}

    void OnInitPage();
    void OnClicked(int id);
    // Whether the page may be left: a width that is empty or no integer is refused, naming the field.
    bool OnKillActive();
    void OnOK();

private:
    bool Read();

    DialogServices services_;
    common::instrument::DialogControls& controls_;
    int& width_;
    int& start_up_;
};

class CKizamiOptimizePage {
public:
    CKizamiOptimizePage(DialogServices services, common::instrument::DialogControls& controls, OptimizeOptions& options)
        : services_(std::move(services)), controls_(controls), options_(options) {}

    void OnInitPage();
    void OnClicked(int id);
    void OnTextChange(int id);
    // Whether the page may be left: false with a message naming the field for a field it cannot
    // take, and a beep too for a range of N that cannot be searched.
    bool OnKillActive();
    // Stores the values the page was last left with.
    void OnOK();

private:
    void Update();
    // The period in years: 3, 10 or the years field (refused outside 1..10).
    bool ReadPeriod(long& years);

    // The fields as the page last checked them.
    struct Checked {
        std::uint32_t lowest;
        std::uint32_t highest;
        std::uint16_t increment;
        std::uint8_t years;
    };

    DialogServices services_;
    common::instrument::DialogControls& controls_;
    OptimizeOptions& options_;
    std::optional<Checked> checked_;
};

namespace line_page_ids {
inline constexpr int Page = 170;
// The pickers of line settings 0 to 5 and their colour buttons.
inline constexpr int FirstPicker = 1090, FirstColour = 1081;
inline constexpr int Standard = 1087, ColourPrinter = 1088, MonochromePrinter = 1089;
} // namespace line_page_ids

// What a preset button of the lines page gives: each line setting it changes with its style and
// colour.
std::vector<std::pair<int, LineStyle>> LinePreset(int button);

// The optimiser summary's texts.
struct OptimizeSummary {
    std::string steps;
    std::string period;
    std::string tax;
};
OptimizeSummary SummariseOptimizeOptions(const DialogServices& services, const OptimizeOptions& options);

// Runs the option sheet with the pages of the flags over the values; true for OK.
using OptionSheetRun = std::function<bool(int caption, int pages, OptimizeOptions& options, int& width, int& start_up)>;

// The options command (32794 all pages, 34200 the lines page): on OK the default width, then the
// optimiser options, then the start-up flag are written, each only after the one before was; the
// last write's result.
bool EditOptions(PAppProfile& profile, int command, const OptionSheetRun& sheet);
// The optimiser page alone on a copy of the stored options: on OK the copy is the caller's and,
// when save is set, written (the write's result).
bool EditOptimizeOptions(PAppProfile& profile, OptimizeOptions& options, bool save, const OptionSheetRun& sheet);

} // namespace morvid
