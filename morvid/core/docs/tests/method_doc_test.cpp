// The method document and its report, over the described market.
#include "docs_fixture.h"

#include "core/data/code_tables.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "core/docs/morvid_report_doc.h"
#include "core/engine/tick_code.h"

#include <algorithm>

namespace {

using namespace morvid;
using namespace morvid::test;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST_F(DocsTest, ReportListsTheFirstBarThenSignals) {
    host_->frame_days = 120;
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    EXPECT_EQ(method.title(), "101  甲先物 標準モード 標準キザミ (1円/分)");
    EXPECT_EQ(method.line_count(), 3);

    PMorvidContext context;
    context.document = &method;
    CMorvidReportDoc report(*host_);
    morvid_recording::RecordingSink view;
    report.AttachView(&view);
    ASSERT_EQ(report.OpenWithValue(101, &context), 1);
    EXPECT_EQ(method.report(), &report);
    EXPECT_FALSE(method.IsCommandEnabled(ID_REPORT));
    EXPECT_EQ(report.title(), method.title() + "  法示一覧");
    EXPECT_EQ(report.GetDefaultFileName(), "C0101");

    const int first = method.bar_count() - 120;
    ASSERT_GT(view.lines.size(), 2u);
    ASSERT_EQ(report.line_bars().front(), first);
    const ledra::Date d = method.dates()[first];
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d  ", d.year() % 100, d.month(), d.day());
    EXPECT_EQ(view.lines[0].substr(0, 10), date);
    for (std::size_t i = 0; i < view.lines.size(); ++i) {
        const int bar = report.line_bars()[i];
        if (i > 0) {
            const int engine_bar = method.runner().bar_map()[bar];
            ASSERT_GE(engine_bar, 0);
            EXPECT_NE(method.runner().engine().GetFlags(engine_bar), 0u);
        }
        EXPECT_EQ(view.colours[i], method.GetBarState(bar) == 1 ? COLOUR_STATE_YO : COLOUR_STATE_IN);
    }
    EXPECT_EQ(report.GetLineStatus(&view, 1), method.RowText(report.line_bars()[1]));

    // Context menus lose the documents' unwanted commands and the separators left over.
    const std::vector<int> menu = {0, ID_SET_SELECTED, 0, 0, ID_REPORT, 0, 0, ID_MORVID, ID_CANDLE, ID_PERIOD_ALL, 0};
    EXPECT_EQ(method.ShowContextMenu(nullptr, menu, {ID_CANDLE}), (std::vector<int>{ID_PERIOD_ALL}));
    EXPECT_EQ(report.ShowContextMenu(&view, menu, {}), (std::vector<int>{ID_CANDLE}));

    // The report's window: Morvid brings the chart forward and the related windows open; it
    // offers no report of its own and no period (its lines follow the chart's).
    const int activations = host_->activations;
    EXPECT_TRUE(report.OnCommand(ID_MORVID));
    EXPECT_EQ(host_->activations, activations + 1);
    for (int served : {ID_MORVID, ID_CANDLE, ID_SHEET, ID_ALL_MONTHS_SHEET})
        EXPECT_TRUE(report.IsCommandEnabled(served)) << served;
    const std::size_t opened = host_->opened.size();
    for (int refused :
         {ID_REPORT, ID_PERIOD_3_MONTHS, ID_PERIOD_6_MONTHS, ID_PERIOD_1_YEAR, ID_PERIOD_ALL, ID_PERIOD_ASK}) {
        EXPECT_FALSE(report.IsCommandEnabled(refused)) << refused;
        EXPECT_TRUE(report.OnCommand(refused)) << refused;
    }
    EXPECT_EQ(host_->opened.size(), opened);
    EXPECT_EQ(method.report(), &report);

    // Closing the report enables the command again.
    report.OnCloseDocument();
    EXPECT_EQ(method.report(), nullptr);
    EXPECT_TRUE(method.IsCommandEnabled(ID_REPORT));
}

TEST_F(DocsTest, StepTextsInTheTitle) {
    struct Case {
        int kind;
        std::int32_t step;
        int value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {KIZAMI_FIXED, FractionTick(1, 2), 1, "101  甲先物 標準モード 固定キザミ  0.5円/分"},
        {KIZAMI_VARIABLE, 1, 120, "101  甲先物 標準モード 変動キザミ  120分の1"},
    };
    for (const Case& c : cases) {
        PMorvidContext context;
        context.step.kind = c.kind;
        context.step.steps = {c.step};
        context.step.value = c.value;
        CMorvidDoc method(*host_);
        ASSERT_EQ(method.OpenWithValue(101, &context), 1);
        EXPECT_EQ(method.title(), c.text);
    }
}

TEST_F(DocsTest, ChainOfThreeContractsShowsOldAndNewLines) {
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(103, nullptr), 1);
    EXPECT_EQ(method.line_count(), 3);
    int overlaps = 0, starts = 0;
    for (int bar = 0; bar < method.bar_count(); ++bar) {
        const std::string text = method.RowText(bar);
        if (method.line1[bar] > 0) {
            ++overlaps;
            EXPECT_TRUE(Contains(text, "旧線 ") && Contains(text, "新線 ")) << text;
            EXPECT_EQ(Contains(text, "発会 "), method.IsOldLineStart(bar)) << text;
            starts += method.IsOldLineStart(bar);
        } else {
            EXPECT_FALSE(Contains(text, "旧線")) << text;
        }
    }
    EXPECT_GT(overlaps, 0);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(boxes_.boxes().empty());
}

// A batch's chain reads give a run what the method document's own preparation and loader give:
// the same months, trading days and positions, and every month's days as the engine takes them
// (a month asked again, or one outside the code's table, is read again) and, through the
// engine's reader, where the days the engine keeps of them begin and end and those before a date,
// for chains, single contracts and codes without contracts, code after code through one reader.
TEST_F(DocsTest, ChainReadsGiveWhatEachContractsOwnReadGives) {
    const auto& tables = profile_->code_tables();
    FuturesChainReads chain;
    PStockHiashiData chain_source(tables), own_source(tables);
    auto same_days = [](const std::vector<ContractDay>& a, const std::vector<ContractDay>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ContractDay& x, const ContractDay& y) {
            return x.unit == y.unit && x.open == y.open && x.high == y.high && x.low == y.low && x.close == y.close &&
                   x.value == y.value && x.number == y.number && x.month == y.month;
        });
    };
    const std::int32_t march = ContractOpenValue(103, ledra::Date(2005, 3, 1));
    for (std::int32_t value : {101, 103, 581, 635, 102, 7203, march, 103}) {
        PKizami step;
        step.mode = OpenValueMode(value);
        std::vector<ledra::Date> months, dates, own_months, own_dates;
        int first = -7, lines = -7, own_first = -7, own_lines = -7;
        const int prepared = chain.Prepare(*host_, value, step, chain_source, months, dates, first, lines);
        ASSERT_EQ(prepared,
                  PrepareFuturesRun(*host_, value, step, own_source, own_months, own_dates, own_first, own_lines))
            << value;
        EXPECT_TRUE(months == own_months && dates == own_dates) << value;
        EXPECT_EQ(first, own_first) << value;
        EXPECT_EQ(lines, own_lines) << value;
        if (OpenValueCode(value) != 102 && OpenValueCode(value) != 7203) {
            EXPECT_EQ(prepared, 1) << value;
        }
        const MorvidLoader own = MakeContractLoader(tables, value);
        std::vector<ledra::Date> asked = months;
        if (!months.empty()) asked.push_back(months.front());
        asked.push_back(ledra::Date(2004, 12, 1));
        for (ledra::Date month : asked) {
            const std::int32_t code = DateCode(month.year(), month.month(), 0);
            ContractDays own_read;
            std::vector<std::int32_t> day_dates, own_day_dates;
            std::vector<ContractDay> days, own_days;
            const int own_result =
                own(month, own_read) ? ContractDayRecords(own_read, code, own_day_dates, own_days) : 0;
            EXPECT_EQ(chain.LoadDays(chain_source, value, code, day_dates, days), own_result) << value;
            EXPECT_TRUE(day_dates == own_day_dates && same_days(days, own_days)) << value << " month " << month.month();
            // The reader's: where the days the engine keeps of them begin and end, and those
            // before a date.
            CleanContractDays(own_day_dates, own_days, code);
            const ContractReader reader = chain.Reader(chain_source, value);
            std::int32_t span_first = 0, span_last = 0;
            ASSERT_EQ(reader.span(code, span_first, span_last), own_day_dates.empty() ? 0 : 1) << value;
            if (own_day_dates.empty()) continue;
            EXPECT_EQ(span_first, own_day_dates.front()) << value;
            EXPECT_EQ(span_last, own_day_dates.back()) << value;
            const std::size_t n = own_day_dates.size();
            for (std::size_t kept : {n, std::size_t{1}, n / 2, n - 1}) {
                const std::int32_t end = kept == n ? 0 : own_day_dates[kept];
                EXPECT_EQ(reader.load(code, end, day_dates, days), 1) << value;
                EXPECT_TRUE(
                    std::equal(day_dates.begin(), day_dates.end(), own_day_dates.begin(),
                               own_day_dates.begin() + static_cast<std::ptrdiff_t>(kept)) &&
                    day_dates.size() == kept &&
                    same_days(days, std::vector<ContractDay>(own_days.begin(),
                                                             own_days.begin() + static_cast<std::ptrdiff_t>(kept))))
                    << value << " month " << month.month() << " kept " << kept;
            }
            // Ends between the days, before the first and after the last: the days dated before.
            const std::int32_t first_day = own_day_dates.front(), last_day = own_day_dates.back(),
                               middle = own_day_dates[n / 2];
            for (std::int32_t end :
                 {first_day - 1, first_day + 1, middle - 1, middle + 1, last_day - 1, last_day + 1}) {
                const auto kept = static_cast<std::size_t>(
                    std::lower_bound(own_day_dates.begin(), own_day_dates.end(), end) - own_day_dates.begin());
                EXPECT_EQ(reader.load(code, end, day_dates, days), kept ? 1 : 0) << value << " end " << end;
                EXPECT_TRUE(
                    std::equal(day_dates.begin(), day_dates.end(), own_day_dates.begin(),
                               own_day_dates.begin() + static_cast<std::ptrdiff_t>(kept)) &&
                    same_days(days, std::vector<ContractDay>(own_days.begin(),
                                                             own_days.begin() + static_cast<std::ptrdiff_t>(kept))))
                    << value << " month " << month.month() << " end " << end;
            }
        }
    }
}

TEST_F(DocsTest, RunsThatFail) {
    struct Case {
        std::int32_t value;
        int mode;
        std::string box;
    };
    const std::vector<Case> cases = {
        {102, 0, ""}, // no contract: fails without a box
        {635, 0,
         "銘柄のプロパティを読み込めませんでした。「ツール」メニューの「銘柄のプロパティ」コマンドを実行し、表示したい"
         "銘柄の取引の仕様を入力してください。"},
        {101, 2, "Error! CMorvidDoc:DoMorvid() illegal parameter."},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        SetMode(OpenValueCode(c.value), c.mode);
        CMorvidDoc method(*host_);
        EXPECT_EQ(method.OpenWithValue(c.value, nullptr), 0) << c.value;
        if (c.box.empty()) {
            EXPECT_TRUE(boxes_.boxes().empty()) << c.value;
        } else {
            ASSERT_EQ(boxes_.boxes().size(), 1u) << c.value;
            EXPECT_EQ(boxes_.boxes()[0].text, c.box);
        }
    }
}

TEST_F(DocsTest, RowsOfDatesAndStockBars) {
    CMorvidDoc stock(*host_);
    ASSERT_EQ(stock.OpenWithValue(7203, nullptr), 1);
    const int bar = stock.FindRowOfDate(ledra::Date(2005, 3, 1));
    ASSERT_LT(bar, stock.bar_count());
    EXPECT_EQ(stock.dates()[bar], ledra::Date(2005, 3, 1));
    EXPECT_TRUE(Contains(stock.RowText(bar), "(権利落 1:1.10) ")) << stock.RowText(bar);
    EXPECT_FALSE(Contains(stock.RowText(bar + 1), "権利落"));
    EXPECT_EQ(stock.FindRowOfDate(ledra::Date(2001, 1, 1)), 0);
    EXPECT_EQ(stock.FindRowOfDate(ledra::Date(2009, 1, 1)), stock.bar_count());
}

TEST_F(DocsTest, StepChangeInPlaceOrInAnotherWindow) {
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 120;
    host_->properties.push_back({2, variable});
    EXPECT_TRUE(method.OnCommand(ID_MORVID));
    EXPECT_EQ(method.title(), "101  甲先物 標準モード 変動キザミ  120分の1");
    variable.mode = 1;
    host_->properties.push_back({1, variable});
    method.OnCommand(ID_OTHER_STEP);
    ASSERT_EQ(host_->opened.size(), 1u);
    EXPECT_EQ(host_->opened[0].first, 0);
    EXPECT_EQ(host_->opened[0].second, 101 | 1 << 28);
}

} // namespace

namespace {

using namespace morvid;
using namespace morvid::test;

// A chart of the contract chain opens its related windows for the contract under the cursor but
// keeps its mode, so the daily sheet still asks which contract, offering that one.
TEST_F(DocsTest, RelatedWindowsAtTheCursorOfferTheContractOfItsLine) {
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    int bar = method.bar_count() - 1;
    while (bar > 0 && !method.month0[static_cast<std::size_t>(bar)])
        --bar;
    const ledra::Date month = method.month0[static_cast<std::size_t>(bar)];
    ASSERT_TRUE(month);
    method.OpenRelatedAtCursor(3, bar);
    ASSERT_FALSE(host_->opened.empty());
    const std::int32_t value = host_->opened.back().second;
    EXPECT_EQ(OpenValueMode(value), 0);
    EXPECT_EQ(OpenValueContractMonth(value), month);

    PContext context;
    context.document = &method;
    CHiashi4Doc sheet(*host_);
    sheet.template_index = 2;
    host_->months = {}; // the dialog cancelled: no sheet
    EXPECT_EQ(sheet.OpenWithValue(value, &context), 0);
    host_->months = {month};
    ASSERT_EQ(sheet.OpenWithValue(value, &context), 1);
    EXPECT_EQ(sheet.open_value, ContractOpenValue(101, month));
}

} // namespace
