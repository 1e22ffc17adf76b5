/*
 * Carries a chart from creation or loading to saving. A new chart gets its step first and then its
 * panes, from a builder or the series sheet; a loaded one takes its panes from the archive. Series
 * are made through maker_ with the current step_ and the shared set_, so step_ has to be settled
 * before CreateSeries runs. They collect in pending_ until MovePanesToView hands them over, and
 * Store writes from the chart view as soon as one is linked.
 */
#include "model/chart_doc.h"

#include "model/indicator_catalog.h"
#include "model/series_factory.h"

#include <ledra/stock.h>
#include <ledra/stock_names.h>
#include <platform/file_io.h>
#include <platform/message_box.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

namespace chart {

namespace {

const char* StepName(int step) {
    switch (step) {
    case DailyStep:
        return "日足";
    case WeeklyStep:
        return "週足";
    case MonthlyStep:
        return "月足";
    default:
        return "年足";
    }
}

const char* TitleSuffix(int step) {
    switch (step) {
    case WeeklyStep:
        return "(週足)";
    case MonthlyStep:
        return "(月足)";
    case YearlyStep:
        return "(年足)";
    default:
        return "";
    }
}

// A stored code fills its 8 bytes without a terminating zero when it is 8 characters long.
std::string_view CodeText(const ledra::StockCode& code) {
    return {code.c_str(), strnlen(code.c_str(), sizeof code)};
}

// Codes are compared through CodeText, so bytes behind a terminator don't count and a full 8-byte
// code is not read past its end.
bool SameInstrument(const SeriesInstrument& a, const SeriesInstrument& b) {
    return CodeText(a.code) == CodeText(b.code) && a.market == b.market && a.kind == b.kind &&
           a.delivery == b.delivery && a.strike == b.strike;
}

void Exclaim(const std::string& text) {
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

// A stored "ChartStep" other than daily, weekly or monthly is yearly, as the step page shows it.
int ChartStepOf(int stored) {
    return stored >= DailyStep && stored <= MonthlyStep ? stored : YearlyStep;
}

} // namespace

std::string UnknownSeriesText(const SeriesDefinition& definition) {
    std::ostringstream out;
    out << CodeText(definition.instrument.code);
    if (definition.instrument.delivery) out << ' ' << definition.instrument.delivery << " 限";
    // The sign of the strike selects the option type and is not shown: -15000 prints "コール 15000",
    // 15000 prints "プット 15000", and 0 prints neither.
    if (definition.instrument.strike < 0)
        out << " コール " << std::fabs(definition.instrument.strike);
    else if (definition.instrument.strike > 0)
        out << " プット " << definition.instrument.strike;
    out << " を読み込めません。";
    return out.str();
}

// Presents the document's set as column dates. It holds a reference, so it follows series that
// join or leave the set but must not outlive it. An empty date gives -1 without a lookup.
class ChartDoc::SetDates : public ColumnDates {
public:
    explicit SetDates(const ledra::SequenceSet& set) : set_(set) {}
    int NumDates() const override { return set_.num_dates(); }
    ledra::Date DateOf(int column) const override { return set_.date(column); }
    int ColumnOnOrAfter(ledra::Date date) const override { return date ? set_.mappos_eq_or_next(date) : -1; }

private:
    const ledra::SequenceSet& set_;
};

// The callbacks through which the chart file reader reaches the document. Series read from a file
// go through the document's own CreateSeries and therefore take whatever step_ holds at that
// moment.
class ChartDoc::FileEnvironment : public ChartFileEnvironment {
public:
    FileEnvironment(ChartDoc& document) : document_(document) {}
    std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition) override {
        return document_.CreateSeries(definition);
    }
    const ColumnDates& Dates() const override { return document_.dates(); }
    void ReportUnknownSeries(const SeriesDefinition& definition) override { Exclaim(UnknownSeriesText(definition)); }
    void TurnOnBarchart() override { document_.preferences_.SetUseBarchart(true); }

private:
    ChartDoc& document_;
};

// The returned maker keeps references to sources and preferences and the bare ui pointer, so all
// three must outlive every document that uses it. The set comes with each call instead, which lets
// one maker serve several documents.
SeriesMaker FactorySeriesMaker(PriceSources& sources, const SeriesPreferences& preferences, SeriesUi* ui) {
    return [&sources, &preferences, ui](const SeriesDefinition& definition, int step, ledra::SequenceSet& set) {
        return chart::CreateSeries(definition, step, SeriesContext{&set, &sources, &preferences, ui});
    };
}

// dates_ is built on a reference to set_, which works because set_ is declared, and so
// constructed, before it.
ChartDoc::ChartDoc(ChartDocPreferences& preferences, ChartDocHost& host, SeriesMaker maker)
    : preferences_(preferences), host_(host), maker_(std::move(maker)), dates_(std::make_unique<SetDates>(set_)) {}

ChartDoc::~ChartDoc() {
    pending_.clear();
}

const ColumnDates& ChartDoc::dates() const {
    return *dates_;
}

std::unique_ptr<ChartSeries> ChartDoc::CreateSeries(const SeriesDefinition& definition) {
    return maker_ ? maker_(definition, step_, set_) : nullptr;
}

bool ChartDoc::OnNewDocument() {
    int step = preferences_.PendingKind();
    if (step == -1) {
        if (preferences_.NoAskChartStep() != 0) {
            step = ChartStepOf(preferences_.ChartStep());
        } else {
            bool noAskAgain = false;
            // Cancel leaves before step_ is changed and before the builder is taken.
            if (!host_.AskChartStep(step, noAskAgain)) return false;
            if (noAskAgain)
                platform::message_box(
                    std::string("「問い合わせず毎回この種類を作成」を選択しました。次回からは確認せずに") +
                        StepName(step) +
                        "を表示します。再び問い合わせるよう設定するには、「ツール」メニューの「設定"
                        "」コマンドを実行し、「新規チャート」から指定します。",
                    {}, platform::MbButtons::Ok, platform::MbIcon::Information);
        }
    }
    step_ = step;

    // Taking the builder also uses it up, so it is fetched only after the step is settled. The
    // builder fills pending_ through this document; a negative result or an exception discards
    // what it had added, while 0 already counts as success.
    if (const ChartBuilder builder = preferences_.TakeChartBuilder()) {
        int result = -1;
        try {
            result = builder(*this);
        } catch (...) {
            pending_.clear();
            throw;
        }
        if (result < 0) pending_.clear();
        return result >= 0;
    }

    std::unique_ptr<ChartSeries> series = AskSeries(nullptr);
    if (!series || !series->IsBuilt()) return false;
    // The reference is taken before the pointer is moved away; the object itself stays where it
    // is, owned by pending_, and is needed for the title below.
    ChartSeries& first = *series;
    pending_.AppendSeries(std::move(series));
    pending_.ClosePane(std::make_unique<PaneRecord>());

    if (preferences_.ReplaceName()) {
        const SeriesDefinition* definition = first.Definition();
        ledra::StockCode code;
        if (definition) code = definition->instrument.code;
        const ledra::StockNameRec* record = code ? ledra::Stock::namerec(code) : nullptr;
        std::string name;
        if (record) name.assign(record->name, strnlen(record->name, sizeof record->name));
        // Must follow the name lookup, which needs the code. An invalidated code makes
        // SetChartTitle leave it out and show the name alone.
        if (!preferences_.ReplaceNameWithCode()) code.invalidate();
        SetChartTitle(code, name.c_str());
    }
    return true;
}

// Shows the sheet until it yields a series that can be built or the user cancels. With an existing
// series its definition fills the pages first, but that series is not changed: the result is a new
// object and the caller decides what becomes of the old one.
std::unique_ptr<ChartSeries> ChartDoc::AskSeries(ChartSeries* existing) {
    // Ends the sheet on every way out, exceptions included. It must not end earlier, because the
    // loop and the second showing for a spread rely on the pages still being there.
    struct SheetEnd {
        ChartDocHost& host;
        ~SheetEnd() { host.EndSeriesSheet(); }
    } sheetEnd{host_};

    SeriesSheetChoice choice;
    const SeriesDefinition* old = existing ? existing->Definition() : nullptr;
    if (old) {
        choice.presetInstrument = choice.presetColours = true;
        choice.instrument = old->instrument;
        choice.parameters[0] = old->p1;
        choice.parameters[1] = old->p2;
        choice.parameters[2] = old->p3;
        choice.id = old->id;
        choice.progId = old->progId;
        choice.screenAutomatic = old->screen_color == SeriesDefinition::AutomaticColor;
        if (!choice.screenAutomatic) choice.screenColour = old->screen_color;
        choice.screenWidth = old->screen_pen_width;
        choice.printAutomatic = old->print_color == SeriesDefinition::AutomaticColor;
        if (!choice.printAutomatic) choice.printColour = old->print_color;
        choice.printWidth = old->print_pen_width;
    }

    for (;;) {
        if (!host_.ShowSeriesSheet(choice, step_)) return nullptr;
        // The presets apply to one showing. When the loop comes round after a failure, the pages
        // keep what they hold rather than going back to the old definition.
        choice.presetInstrument = choice.presetColours = false;

        SeriesDefinition definition;
        definition.Reset();
        definition.instrument = choice.instrument;
        definition.p1 = choice.parameters[0];
        definition.p2 = choice.parameters[1];
        definition.p3 = choice.parameters[2];
        definition.id = choice.id;
        // A ProgID belongs only to a negative id; the chart file stores one under the same
        // condition.
        if (definition.id < 0) definition.progId = choice.progId;
        definition.visible = true;
        definition.screen_pen_style = definition.print_pen_style = 0;
        definition.screen_color = choice.screenAutomatic ? SeriesDefinition::AutomaticColor : choice.screenColour;
        if (!choice.screenAutomatic) definition.screen_pen_width = choice.screenWidth;
        definition.print_color = choice.printAutomatic ? SeriesDefinition::AutomaticColor : choice.printColour;
        if (!choice.printAutomatic) definition.print_pen_width = choice.printWidth;

        // A spread needs two instruments, so the sheet is shown again for the second. Declining
        // the question or cancelling that showing abandons the whole request, not just the second
        // choice.
        if (indicator::IsSpread(definition.id)) {
            if (platform::message_box("サヤグラフが選択されました。2銘柄目を指定してください。", {},
                                      platform::MbButtons::OkCancel,
                                      platform::MbIcon::Question) != platform::MbAnswer::Ok)
                return nullptr;
            choice.secondInstrument = true;
            choice.colourPage = false;
            if (old) {
                choice.presetInstrument = true;
                choice.instrument = old->second;
                choice.parameters[0] = old->p2;
            }
            if (!host_.ShowSeriesSheet(choice, step_)) return nullptr;
            choice.presetInstrument = false;
            definition.second = choice.instrument;
            // The second showing returns its multiplier in parameters[0], but the definition keeps
            // it in p2, replacing the value set from the first showing. Entering 2 there gives p2
            // = 2 and leaves p1 alone. The preset above makes the reverse trip.
            definition.p2 = choice.parameters[0];
            if (SameInstrument(definition.instrument, definition.second)) {
                Exclaim("2つの銘柄が同じです。1番目の銘柄から選び直してください。");
                continue;
            }
        } else {
            definition.second.clear();
        }
        definition.title.clear();

        std::unique_ptr<ChartSeries> series = CreateSeries(definition);
        if (series && series->IsBuilt()) {
            // Set here for new and changed series alike, before the caller has placed the series
            // in a pane.
            host_.SetModifiedFlag(true);
            return series;
        }
        // Freed before the message box opens, so the failed series is no longer in set_ while the
        // user reads the message.
        series.reset();
        Exclaim("指定した銘柄を読み込めません。");
    }
}

bool ChartDoc::SaveModified() {
    return preferences_.ConfirmModification() ? host_.AskSaveModified() : true;
}

// Joins code, name and step suffix: code 1234 with name "ABC" on a weekly chart gives "1234
// ABC(週足)". A daily chart has no suffix, and a null name counts as empty.
void ChartDoc::SetChartTitle(const ledra::StockCode& code, const char* name) {
    std::string title;
    if (code) title = std::string(code.c_str()) + ' ';
    title += name ? name : "";
    title += TitleSuffix(step_);
    host_.SetTitle(title);
}

void ChartDoc::OnViewTable() {
    if (tableView_)
        host_.ActivateTableFrame(tableView_);
    else
        host_.CreateTableFrame();
}

// The links are rebuilt from the full list on each call, because a closed view shows up only by
// its absence. If a kind occurs twice, the last one wins.
void ChartDoc::OnChangedViewList(const std::vector<DocViewLink>& views) {
    chartView_ = nullptr;
    propertyView_ = tableView_ = nullptr;
    for (const DocViewLink& link : views) {
        switch (link.kind) {
        case DocViewLink::ChartView:
            chartView_ = link.chart;
            break;
        case DocViewLink::TableView:
            tableView_ = link.view;
            break;
        case DocViewLink::PropertyView:
            propertyView_ = link.view;
            break;
        case DocViewLink::OtherView:
            break;
        }
    }
    // A table alone does not keep a chart open.
    if (views.size() == 1 && views.front().kind == DocViewLink::TableView) host_.DestroyTableFrame(tableView_);
}

void ChartDoc::MovePanesToView(ChartDocView& view) {
    pending_.MoveTo(view);
}

void ChartDoc::Load(Archive& ar) {
    try {
        const ChartFileHeader header = ReadChartFileHeader(ar, preferences_.PendingKind());
        // Has to be set before ReadPanes, which creates the series at this step.
        step_ = header.step;
        // No pane could be built, so the load is failed by an exception after the message; the
        // handler below empties pending_ for this case too.
        if (ReadPanes(ar, header.version) == 0) {
            Exclaim("線を1本も書けませんでした。");
            throw ArchiveException(ArchiveException::endOfFile);
        }
    } catch (...) {
        pending_.clear();
        throw;
    }
}

int ChartDoc::ReadPanes(Archive& ar, int version) {
    FileEnvironment environment(*this);
    return chart::ReadPanes(ar, version, pending_, environment);
}

void ChartDoc::Store(Archive& ar) const {
    // The cast gives both arms the common base PaneList, so the view or the pending lists are
    // passed by reference.
    WriteChartFile(ar, step_, chartView_ ? static_cast<const PaneList&>(*chartView_) : pending_, *dates_);
}

void ChartDoc::WritePanes(Archive& ar, const PaneList& panes) const {
    chart::WritePanes(ar, panes, *dates_);
}

// The whole document is built in memory first, so an exception while storing leaves the file at
// path untouched.
bool ChartDoc::SaveFile(const std::string& path) const {
    Archive ar;
    Store(ar);
    return platform::replace_file(path, ar.bytes(), platform::DocumentMode);
}

} // namespace chart
