#pragma once
// A chart of the charting program: its step, the SequenceSet every series registers in, its view
// links, and the panes and series made or read before its chart view takes them. The toolkit's
// document adapter forwards the framework's operations here; the title, the modified flag, the
// sheets and the table frame are reached through ChartDocHost, the application's preferences and
// pending kind through ChartDocPreferences. Message boxes go through platform::message_box.
#include "model/archive.h"
#include "model/chart_file.h"
#include "model/pending_panes.h"
#include "model/price_sources.h"
#include "model/series_definition.h"
#include "model/series_preferences.h"

#include <ledra/sequence_set.h>
#include <ledra/stock_code.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace chart {

class ChartDoc;

// A builder fills a new chart instead of the series sheet: the commands that open a chart for a
// chosen instrument hand one, holding what it builds, to the open-chart call. A negative result
// fails the new chart.
using ChartBuilder = std::function<int(ChartDoc& document)>;

// The application's side: the charting shell implements it.
class ChartDocPreferences {
public:
    virtual ~ChartDocPreferences() = default;
    // The step the next chart takes (0, 1, 2, 6), or -1: ask.
    virtual int PendingKind() const = 0;
    // The builder handed to the open-chart call that is making this document, once; none for
    // a chart the user fills through the series sheet.
    virtual ChartBuilder TakeChartBuilder() { return {}; }
    // "Preferences"/"NoAskChartStep" and "Preferences"/"ChartStep".
    virtual int NoAskChartStep() const = 0;
    virtual int ChartStep() const = 0;
    virtual bool ConfirmModification() const = 0;
    virtual bool ReplaceName() const = 0;
    virtual bool ReplaceNameWithCode() const = 0;
    // Turned on for the running application by an old chart's bar-chart series.
    virtual void SetUseBarchart(bool on) = 0;
};

// What the series sheet ("銘柄選択") shows and what the user chose: the instrument page's values
// and the colour page's pens. The host shows the pages from it and writes the choice back on OK.
struct SeriesSheetChoice {
    // The pages take the values below before they open; otherwise they keep their own.
    bool presetInstrument = false;
    bool presetColours = false;
    SeriesInstrument instrument;
    double parameters[3] = {0, 0, 0};
    int id = 0;
    std::string progId;
    // Second-stock mode: the indicator choice is disabled, the first parameter is the multiplier.
    bool secondInstrument = false;
    // The colour page is taken out for the second showing; its pens stay as chosen.
    bool colourPage = true;
    bool screenAutomatic = true;
    std::uint32_t screenColour = 0;
    int screenWidth = 1;
    bool printAutomatic = true;
    std::uint32_t printColour = 0;
    int printWidth = 1;
};

// The toolkit's side of one document.
class ChartDocHost {
public:
    virtual ~ChartDocHost() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // The framework's question whether to save a modified document; false cancels the close.
    virtual bool AskSaveModified() = 0;
    // The "新規チャート" sheet with the step page; false on Cancel. noAskAgain: the user chose
    // to be asked no more.
    virtual bool AskChartStep(int& step, bool& noAskAgain) = 0;
    // The "銘柄選択" sheet; false for anything but OK. The sheet stays (with its pages' windows)
    // until EndSeriesSheet, so that a second showing sees what the first left.
    virtual bool ShowSeriesSheet(SeriesSheetChoice& choice, int step) = 0;
    virtual void EndSeriesSheet() = 0;
    // The table frame on this document: brought to the front, opened, or destroyed.
    virtual void ActivateTableFrame(void* tableView) = 0;
    virtual void CreateTableFrame() = 0;
    virtual void DestroyTableFrame(void* tableView) = 0;
};

// The series factory as the document calls it: the application's price sources and preferences
// in the program, a stand-in in tests.
using SeriesMaker =
    std::function<std::unique_ptr<ChartSeries>(const SeriesDefinition& definition, int step, ledra::SequenceSet& set)>;
SeriesMaker FactorySeriesMaker(PriceSources& sources, const SeriesPreferences& preferences, SeriesUi* ui);

// One view of the document as the framework lists them.
struct DocViewLink {
    enum Kind { ChartView, TableView, PropertyView, OtherView };
    Kind kind = OtherView;
    ChartDocView* chart = nullptr; // for ChartView
    void* view = nullptr;
};

class ChartDoc {
public:
    static constexpr int ViewTableCommand = 32793;

    ChartDoc(ChartDocPreferences& preferences, ChartDocHost& host, SeriesMaker maker);
    ~ChartDoc();
    ChartDoc(const ChartDoc&) = delete;
    ChartDoc& operator=(const ChartDoc&) = delete;

    int step() const { return step_; }
    // A change of time frame: the caller rebuilds the series for the new step.
    void SetStep(int step) { step_ = step; }
    ledra::SequenceSet& set() { return set_; }
    const ColumnDates& dates() const;
    // Trading-day position of the cursor column; -1 when none.
    int cursorPosition() const { return cursorPosition_; }
    void SetCursorPosition(int position) { cursorPosition_ = position; }
    ChartDocView* chartView() const { return chartView_; }
    void* tableView() const { return tableView_; }
    void* propertyView() const { return propertyView_; }
    PendingPanes& pending() { return pending_; }

    // After the framework's own initialisation: the step, then the builder or the series sheet.
    bool OnNewDocument();
    // The series sheet for a new series (none) or to change one; none when the user cancels.
    std::unique_ptr<ChartSeries> AskSeries(ChartSeries* existing);
    std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition);
    // True: the document may close (asked only with "ConfirmModification" on).
    bool SaveModified();
    void SetChartTitle(const ledra::StockCode& code, const char* name);
    void SetModifiedFlag(bool modified = true) { host_.SetModifiedFlag(modified); }
    void OnViewTable();
    void OnChangedViewList(const std::vector<DocViewLink>& views);
    // Hands the pending panes and series to the view, which owns them from then on.
    void MovePanesToView(ChartDocView& view);

    // The builders' calls: a series of the pane being filled, the end of that pane.
    void AppendSeries(std::unique_ptr<ChartSeries> series) { pending_.AppendSeries(std::move(series)); }
    void ClosePane() { pending_.ClosePane(std::make_unique<PaneRecord>()); }

    // The chart file. Loading expects a fresh document; on any exception the pending lists and
    // their series are freed. Storing writes the view's panes, or the pending ones without a view.
    void Load(Archive& ar);
    void Store(Archive& ar) const;
    [[nodiscard]] int ReadPanes(Archive& ar, int version);
    void WritePanes(Archive& ar, const PaneList& panes) const;
    // Stores into a temporary file beside path and renames it over path; false leaves the old file.
    [[nodiscard]] bool SaveFile(const std::string& path) const;

private:
    class SetDates;
    class FileEnvironment;

    ChartDocPreferences& preferences_;
    ChartDocHost& host_;
    SeriesMaker maker_;
    int step_ = 0;
    // Before the pending lists: their series leave the set when they are freed.
    ledra::SequenceSet set_;
    std::unique_ptr<SetDates> dates_;
    ChartDocView* chartView_ = nullptr;
    void* propertyView_ = nullptr;
    void* tableView_ = nullptr;
    PendingPanes pending_;
    int cursorPosition_ = -1;
};

// The text shown for a series record whose id no program knows.
std::string UnknownSeriesText(const SeriesDefinition& definition);

} // namespace chart
