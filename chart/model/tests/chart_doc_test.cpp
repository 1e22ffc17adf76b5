// The chart document over a five-day market (five_days.desc: "AAA" 1301 closes 100 to 104,
// "BBB" 7203 200 down to 160): chart files read, migrated, refused and written back, new charts
// through the step and series sheets (scripted), builders and views.
#include "fake_series_pane.h"
#include "model/archive_string.h"
#include "model/chart_doc.h"
#include "model/ohlc_chart.h"
#include "model/polyline_chart.h"

#include <gtest/gtest.h>
#include <testing/message_box_recorder.h>

#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace chart {
namespace {

using platform::MbAnswer;

// Preferences as plain fields that a test sets before it drives the document. The series pointer
// has to be set before SetUseBarchart is called; the fixture's constructor does that.
struct FakePreferences : ChartDocPreferences {
    int pendingKind = 0;
    int noAsk = 0;
    int chartStep = 0;
    bool confirm = true;
    bool replaceName = false;
    bool replaceNameWithCode = false;
    FakeSeriesPreferences* series = nullptr;
    ChartBuilder builder;
    int takenBuilders = 0;
    int PendingKind() const override { return pendingKind; }
    // The exchange empties the field, so a builder serves one new document and the next call gets
    // an empty one. The counter lets a test check how often the document asked.
    ChartBuilder TakeChartBuilder() override {
        ++takenBuilders;
        return std::exchange(builder, nullptr);
    }
    int NoAskChartStep() const override { return noAsk; }
    int ChartStep() const override { return chartStep; }
    bool ConfirmModification() const override { return confirm; }
    bool ReplaceName() const override { return replaceName; }
    bool ReplaceNameWithCode() const override { return replaceNameWithCode; }
    void SetUseBarchart(bool on) override { series->barchart = on; }
};

// A scripted sheet: each showing records what it was given and applies the next step's choice.
struct FakeHost : ChartDocHost {
    std::string title;
    bool modified = false;
    int saveQuestions = 0;
    std::optional<int> stepChoice; // none: Cancel
    bool noAskAgain = false;
    std::deque<std::function<bool(SeriesSheetChoice&)>> sheets;
    std::vector<SeriesSheetChoice> shown;
    int sheetsEnded = 0;
    std::vector<std::string> tableCalls;

    void SetTitle(const std::string& t) override { title = t; }
    void SetModifiedFlag(bool m) override { modified = m; }
    // Counts the question and answers false, so SaveModified can be checked both for asking and
    // for passing the answer on.
    bool AskSaveModified() override { return ++saveQuestions, false; }
    bool AskChartStep(int& step, bool& noAsk) override {
        // Cancel leaves step and noAsk as the caller set them.
        if (!stepChoice) return false;
        step = *stepChoice;
        noAsk = noAskAgain;
        return true;
    }
    bool ShowSeriesSheet(SeriesSheetChoice& choice, int) override {
        // The copy is taken before the scripted step changes the choice, so shown holds what the
        // document preset and not what the user picked. With no step left the showing counts as
        // Cancel, which is why shown can be one longer than the script.
        shown.push_back(choice);
        if (sheets.empty()) return false;
        auto next = std::move(sheets.front());
        sheets.pop_front();
        return next(choice);
    }
    void EndSeriesSheet() override { ++sheetsEnded; }
    void ActivateTableFrame(void*) override { tableCalls.push_back("activate"); }
    void CreateTableFrame() override { tableCalls.push_back("create"); }
    void DestroyTableFrame(void*) override { tableCalls.push_back("destroy"); }
};

// Builds chart files field by field.
struct FileBuilder {
    Archive ar;
    // The signature line and version take 10 bytes. The kind follows only from version 4 on, so
    // the pane count starts at offset 14 in newer files and at 10 in older ones. The calls after
    // this must follow the file's order: count of panes, then for each pane its count of series,
    // the series and pane().
    FileBuilder(int version, int kind) {
        ar.write_text(";!lumbin\n");
        ar.write_uint8(static_cast<std::uint8_t>(version));
        if (version >= 4) ar.write_int32(kind);
    }
    FileBuilder& count(int n) {
        ar.write_int32(n);
        return *this;
    }
    // Writes one series: the fixed record of 104 bytes, the ProgID only when the id is negative,
    // then the title. Both strings carry a two-byte length, so a built-in series with an empty
    // title takes 106 bytes.
    FileBuilder& series(const SeriesDefinition& d, const char* title = "") {
        d.write_record(ar);
        if (d.id < 0) WriteArchiveString(ar, d.progId);
        WriteArchiveString(ar, title);
        return *this;
    }
    // Ends a group with 32 zero bytes, the given bytes and a zero int32, 37 bytes by default. The
    // default gives its length explicitly because a string_view made from "\0" alone would be
    // empty.
    FileBuilder& pane(std::string_view scaleAndName = std::string_view("\0", 1)) {
        ar.write_zeros(32);
        ar.write_text(scaleAndName);
        ar.write_int32(0);
        return *this;
    }
    std::string bytes() const { return ar.bytes(); }
};

// The market byte that goes with a code in these tests. Codes other than 7203 get 't', the absent
// 9999 included.
unsigned char MarketOf(const char* code) {
    return std::strcmp(code, "7203") == 0 ? 'o' : 't';
}

// A definition of one stock that is plain closes by default: for id 5, p2 is the multiplier, so 1
// leaves the prices as they are. Reset comes first so that it does not undo the fields set here.
SeriesDefinition Close(const char* code, int id = 5, double p1 = 0, double p2 = 1) {
    SeriesDefinition d;
    d.Reset();
    d.instrument.code = ledra::StockCode(code);
    d.instrument.market = MarketOf(code);
    d.id = id;
    d.p1 = p1;
    d.p2 = p2;
    return d;
}

// Collects the values of the five market days. A column without a value is left out instead of
// marked, and a series that is not a PolylineChart gives an empty list.
std::vector<double> Values(ChartSeries& s) {
    std::vector<double> values;
    auto* line = dynamic_cast<PolylineChart*>(&s);
    for (int column = 0; line && column < 5; ++column) {
        double v = 0;
        if (line->ValueAt(v, column)) values.push_back(v);
    }
    return values;
}

// The chart view as the document sees it: the panes and series it was handed.
struct FakeView : ChartDocView {
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<PaneRecord>> records;
    std::vector<std::vector<std::unique_ptr<ChartSeries>>> series;
    void AppendPane(std::unique_ptr<PaneRecord> record) override {
        calls.push_back("AppendPane");
        records.push_back(std::move(record));
        // Keeps series parallel to records: each pane gets its own list, to which AppendSeries
        // then adds. A series handed over before the first pane would have no list to go to.
        series.emplace_back();
    }
    void AppendSeries(std::unique_ptr<ChartSeries> s) override {
        calls.push_back("AppendSeries");
        series.back().push_back(std::move(s));
    }
    int PaneCount() const override { return static_cast<int>(records.size()); }
    int SeriesCount(int pane) const override { return static_cast<int>(series[pane].size()); }
    ChartSeries& Series(int pane, int index) const override { return *series[pane][index]; }
    PaneRecord Record(int pane) const override { return *records[pane]; }
};

// Wires a document to the fakes. The members' order matters: sources is built with
// seriesPreferences, which must therefore be declared before it. Tests get documents from
// Document() or Load() and inspect them through pending(), Save(), host, boxes and lastMade.
class ChartDocument : public ::testing::Test {
protected:
    FakeSeriesPreferences seriesPreferences;
    PriceSources sources{seriesPreferences};
    FakePreferences preferences;
    FakeHost host;
    testing_support::MessageBoxRecorder boxes;
    // The definition last handed to the series maker, thus after the document has migrated an old
    // record or combined the sheet's choices.
    std::optional<SeriesDefinition> lastMade;

    ChartDocument() { preferences.series = &seriesPreferences; }

    std::unique_ptr<ChartDoc> Document() {
        SeriesMaker factory = FactorySeriesMaker(sources, seriesPreferences, nullptr);
        // The maker wraps the real factory only to note the definition first. It captures this, so
        // a document must not outlive the fixture that made it.
        return std::make_unique<ChartDoc>(
            preferences, host, [this, factory](const SeriesDefinition& d, int step, ledra::SequenceSet& set) {
                lastMade = d;
                return factory(d, step, set);
            });
    }
    // Loads the bytes into a fresh document; none when loading throws.
    std::unique_ptr<ChartDoc> Load(const std::string& bytes, ArchiveException::Cause* cause = nullptr) {
        auto doc = Document();
        Archive ar(bytes);
        try {
            doc->Load(ar);
        } catch (const ArchiveException& e) {
            if (cause) *cause = e.cause();
            // Every refused file is also checked here for leaving no panes behind, whatever the
            // calling test goes on to compare. The cause is written only on failure, so callers
            // start it at a value other than the one they expect.
            EXPECT_TRUE(doc->pending().empty());
            return nullptr;
        }
        return doc;
    }
    // The bytes Store writes, for comparing with the file a document came from or for loading
    // again.
    static std::string Save(const ChartDoc& doc) {
        Archive ar;
        doc.Store(ar);
        return ar.bytes();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes())
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(ChartDocument, LoadsAndSavesTheSmallestFileByteByByte) {
    const std::string file = FileBuilder(6, 0).count(1).count(1).series(Close("1301")).pane().bytes();
    // The size adds up as 14 for the header, 4 + 4 for the two counts, 104 for the record, 2 for
    // the empty title and 37 for the pane: 165. The record therefore starts at offset 22, and the
    // checks below count from there: the code at 4, the market at 13 and the visible flag at 76.
    ASSERT_EQ(file.size(), 165u);
    EXPECT_EQ(file.substr(18, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(file.substr(22 + 4, 4), "1301");
    EXPECT_EQ(file[22 + 13], 't');
    EXPECT_EQ(file[22 + 76], 1);

    auto doc = Load(file);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pending().PaneCount(), 1);
    ASSERT_EQ(doc->pending().SeriesCount(0), 1);
    EXPECT_EQ(Values(doc->pending().Series(0, 0)), (std::vector<double>{100, 101, 102, 103, 104}));

    doc->pending().Series(0, 0).SetVisible(false);
    const std::string saved = Save(*doc);
    EXPECT_EQ(saved[9], 6);
    EXPECT_EQ(saved[22 + 76], 0);
    // The file came with an empty title, but saving writes the name the series was given: length
    // 8, four bytes for "AAA " and two for each kanji. The literal is split because the As would
    // otherwise be read as more digits of the \x00 escape.
    EXPECT_EQ(saved.substr(22 + 104, 10), std::string("\x08\x00"
                                                      "AAA 終値",
                                                      10));

    // The second load runs with named turned off and must still give back the stored name and the
    // hidden state.
    seriesPreferences.named = false;
    auto again = Load(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pending().Series(0, 0).GetName(), "AAA 終値");
    EXPECT_FALSE(again->pending().Series(0, 0).IsVisible());
}

TEST_F(ChartDocument, KeepsTheProgIdOfAUserIndicator) {
    // A negative id marks a user indicator, whose ProgID stands between the record and the title.
    // Its 18 bytes are 0x12 as a length, so with the prefix it fills 20 bytes and the title "U"
    // brings the total to 23.
    SeriesDefinition d = Close("1301", -1);
    d.progId = "TestPlug.Indicator";
    const std::string file = FileBuilder(6, 0).count(1).count(1).series(d, "U").pane().bytes();
    EXPECT_EQ(file.substr(22 + 104, 20), std::string("\x12\x00TestPlug.Indicator", 20));
    auto doc = Load(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Save(*doc).substr(22 + 104, 23), std::string("\x12\x00TestPlug.Indicator\x01\x00U", 23));
}

TEST_F(ChartDocument, MigratesOldFiles) {
    // Old close (2) with its multiplier in p1: the close doubled.
    auto doc = Load(FileBuilder(5, 0).count(1).count(1).series(Close("1301", 2, 2.0, 0)).pane().bytes());
    ASSERT_TRUE(doc);
    // In version 5 the multiplier stood in p1. The migration turns id 2 into 5 and moves the 2.0
    // to p2, leaving p1 at 0, so the first close of 100 comes out as 200. The maker sees only the
    // new form.
    EXPECT_EQ(lastMade->id, 5);
    EXPECT_EQ(lastMade->p1, 0);
    EXPECT_EQ(lastMade->p2, 2.0);
    EXPECT_EQ(Values(doc->pending().Series(0, 0)), (std::vector<double>{200, 202, 204, 206, 208}));

    // An old bar chart: four prices as bars, and the preference turned on.
    doc = Load(FileBuilder(5, 0).count(1).count(1).series(Close("1301", 1)).pane().bytes());
    ASSERT_TRUE(doc);
    // Set through SetUseBarchart, which the fake preferences forward to the series preferences.
    EXPECT_TRUE(seriesPreferences.barchart);
    EXPECT_NE(dynamic_cast<OHLCBarChart*>(&doc->pending().Series(0, 0)), nullptr);

    // A version-6 id stays.
    doc = Load(FileBuilder(6, 0).count(1).count(1).series(Close("1301", 2, 2.0, 0)).pane().bytes());
    ASSERT_TRUE(doc);
    EXPECT_EQ(lastMade->id, 2);
}

TEST_F(ChartDocument, ReadsGroupsAndSkipsUnknownSeries) {
    SeriesDefinition unknown = Close("1301", 60);
    // Pane count 0 still reads one group.
    auto doc = Load(FileBuilder(6, 0).count(0).count(1).series(Close("1301")).pane().bytes());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pending().PaneCount(), 1);

    ArchiveException::Cause cause = ArchiveException::badIndex;
    // An unknown series is skipped with a message and reading goes on. Here nothing is left
    // afterwards, so a second message follows and the load fails with endOfFile although the file
    // is complete.
    EXPECT_FALSE(Load(FileBuilder(6, 0).count(1).count(1).series(unknown).pane().bytes(), &cause));
    EXPECT_EQ(cause, ArchiveException::endOfFile);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"1301 を読み込めません。", "線を1本も書けませんでした。"}));

    boxes.clear();
    // Three groups, of which the middle one holds only the unknown series. Its pane disappears
    // with it, so two panes remain and pane 1 is the file's third group, with two series.
    doc = Load(FileBuilder(6, 0)
                   .count(3)
                   .count(1)
                   .series(Close("1301"))
                   .pane()
                   .count(1)
                   .series(unknown)
                   .pane()
                   .count(2)
                   .series(Close("7203"))
                   .series(Close("1301"))
                   .pane()
                   .bytes());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pending().PaneCount(), 2);
    EXPECT_EQ(doc->pending().SeriesCount(1), 2);

    SeriesDefinition option = unknown;
    option.instrument.delivery = ledra::Date(2005, 3, 11);
    // The sign of the strike tells the option type: negative is shown as a call (コール), positive as
    // a put (プット), and the number itself is printed without the sign.
    option.instrument.strike = -15000;
    EXPECT_EQ(UnknownSeriesText(option), "1301 05/03/11 限 コール 15000 を読み込めません。");
    option.instrument.strike = 15000;
    EXPECT_EQ(UnknownSeriesText(option), "1301 05/03/11 限 プット 15000 を読み込めません。");
    // A code filling its whole field ends there, not in the bytes that follow it.
    SeriesDefinition full = unknown;
    std::memcpy(&full.instrument.code, "ABCDEFGH", 8);
    full.instrument.kind = 'x';
    full.instrument.market = 'y';
    EXPECT_EQ(UnknownSeriesText(full), "ABCDEFGH を読み込めません。");

    // An instrument no longer in the database loads unbuilt, with its stored title.
    doc = Load(FileBuilder(6, 0).count(1).count(1).series(Close("9999"), "OLD").pane().bytes());
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->pending().Series(0, 0).IsBuilt());
    EXPECT_EQ(Save(*doc).substr(22 + 104, 5), std::string("\x03\x00OLD", 5));
}

TEST_F(ChartDocument, HeaderRules) {
    struct Case {
        std::string file;
        int pendingKind;
        std::optional<int> step; // none: refused with badSchema
    };
    // Builds a version 3 file, which has no kind in its header. The first record then starts at 10
    // + 4 + 4 = 18, and its first byte is overwritten with the value to be read as the step.
    auto v3 = [](std::int32_t leading) {
        const SeriesDefinition d = Close("1301");
        std::string file = FileBuilder(3, 0).count(1).count(1).series(d).pane().bytes();
        file[18] = static_cast<char>(leading); // the first record's leading field
        return file;
    };
    // A pending kind other than -1 overrides the file: kind 2 with pending 1 loads as step 1. With
    // -1 the step comes from the header, or before version 4 from the first record. Kinds 3 and 4
    // belong to the ledgers and are refused, as are versions 1 and 7.
    const Case cases[] = {
        {FileBuilder(6, 2).count(1).count(1).series(Close("1301")).pane().bytes(), -1, 2},
        {FileBuilder(6, 2).count(1).count(1).series(Close("1301")).pane().bytes(), 1, 1},
        {FileBuilder(6, 3).count(1).count(1).series(Close("1301")).pane().bytes(), -1, std::nullopt},
        {FileBuilder(7, 0).count(1).count(1).series(Close("1301")).pane().bytes(), 0, std::nullopt},
        {FileBuilder(1, 0).count(1).count(1).series(Close("1301")).pane().bytes(), 0, std::nullopt},
        {v3(1), -1, 1},
        {v3(1), 0, 0},
        {v3(4), -1, std::nullopt},
    };
    for (const Case& c : cases) {
        preferences.pendingKind = c.pendingKind;
        ArchiveException::Cause cause = ArchiveException::badIndex;
        auto doc = Load(c.file, &cause);
        if (c.step) {
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->step(), *c.step);
        } else {
            EXPECT_FALSE(doc);
            EXPECT_EQ(cause, ArchiveException::badSchema);
        }
    }
    // A wrong signature has its own cause, badIndex, so the variable now starts at badSchema.
    ArchiveException::Cause cause = ArchiveException::badSchema;
    EXPECT_FALSE(Load(";!lumbix\n\6", &cause));
    EXPECT_EQ(cause, ArchiveException::badIndex);
}

TEST_F(ChartDocument, AFileCutAnywhereLeavesNoDocument) {
    std::string pane(32, '\0');
    // A tail richer than the one pane() writes: the text "N", a nonzero int32 and 76 further
    // bytes, so that the cuts below also fall inside these parts.
    pane += std::string("\1N\1\0\0\0", 6) + std::string(72, '\0') + std::string(4, '\0');
    const std::string file = FileBuilder(6, 0).count(1).count(1).series(Close("1301"), "T").bytes() + pane;
    // The whole file has to load first, or the loop would prove nothing. The loop then tries every
    // shorter length from 0 to 242 of the 243 bytes. It also shows that loading reads up to the
    // last byte, since a prefix missing only that one must fail too.
    ASSERT_TRUE(Load(file));
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(Load(file.substr(0, size))) << size;
}

TEST_F(ChartDocument, OldPanesHaveNoFixedStep) {
    std::string scale(32, '\0');
    scale[3] = 1;
    // The highest byte of a little-endian double at offset 24: 0x40 there and zeros below make
    // 2.0. Version 2 files must come out with the default scale settings in spite of these stored
    // values.
    scale[24 + 7] = 0x40; // step 2.0
    Archive ar;
    auto file = FileBuilder(2, 0).count(1).count(1).series(Close("1301")).bytes() + scale + std::string(5, '\0');
    auto doc = Load(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pending().Record(0).scale, PaneScaleSettings{});
}

TEST_F(ChartDocument, MovesPanesToTheViewAndSavesFromIt) {
    auto doc = Load(FileBuilder(6, 0)
                        .count(2)
                        .count(2)
                        .series(Close("1301"))
                        .series(Close("7203"))
                        .pane()
                        .count(1)
                        .series(Close("1301"))
                        .pane()
                        .bytes());
    ASSERT_TRUE(doc);
    // Saved while the document still holds the panes itself, as the reference for the save from
    // the view.
    const std::string before = Save(*doc);
    FakeView view;
    doc->MovePanesToView(view);
    // Each pane is handed over before its own series, because AppendSeries adds to the pane
    // appended last. Ownership moves along, which leaves pending() empty.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"AppendPane", "AppendSeries", "AppendSeries", "AppendPane", "AppendSeries"}));
    EXPECT_TRUE(doc->pending().empty());
    // Storing reads the panes from the linked view once they have moved, so the view has to be in
    // the list before Save.
    doc->OnChangedViewList({{DocViewLink::ChartView, &view, &view}});
    EXPECT_EQ(Save(*doc), before);
    // The view is declared after the document and so is destroyed first; the empty list unlinks it
    // before that.
    doc->OnChangedViewList({});
}

TEST_F(ChartDocument, ViewsAndTheTableFrame) {
    auto doc = Document();
    FakeView view;
    int table = 0;
    // Without a table view in the list the command creates a frame; once one is listed, the same
    // command activates it.
    doc->OnViewTable();
    doc->OnChangedViewList({{DocViewLink::ChartView, &view, &view}, {DocViewLink::TableView, nullptr, &table}});
    EXPECT_EQ(doc->chartView(), &view);
    doc->OnViewTable();
    EXPECT_EQ(host.tableCalls, (std::vector<std::string>{"create", "activate"}));
    // The chart view has gone while the table remains, and the document then has the table frame
    // destroyed. The int serves only as an address to stand for the frame.
    doc->OnChangedViewList({{DocViewLink::TableView, nullptr, &table}});
    EXPECT_EQ(doc->chartView(), nullptr);
    EXPECT_EQ(host.tableCalls.back(), "destroy");
}

// Fills in the sheet as a user would and accepts it with true. Clearing the instrument first drops
// what an earlier showing preset, such as a delivery date or strike.
bool Choose(SeriesSheetChoice& c, const char* code, int id, double p1 = 0, double p2 = 1) {
    c.instrument.clear();
    c.instrument.code = ledra::StockCode(code);
    c.instrument.market = MarketOf(code);
    c.id = id;
    c.parameters[0] = p1;
    c.parameters[1] = p2;
    return true;
}

TEST_F(ChartDocument, NewDocumentSteps) {
    struct Case {
        int pendingKind, noAsk, chartStep;
        std::optional<int> sheetStep; // the step sheet's choice, none: Cancel
        bool noAskAgain;
        std::optional<int> step; // none: no document
    };
    // A pending kind wins over everything. Otherwise the step comes from the preference when noAsk
    // is set, or from the step sheet, where Cancel means no document. The preference is not the
    // step number throughout: 2 gives step 2, but 4 gives step 6, the yearly chart.
    const Case cases[] = {
        {1, 0, 0, std::nullopt, false, 1},   {-1, 1, 2, std::nullopt, false, 2},
        {-1, 0, 0, std::nullopt, false, {}}, {-1, 0, 0, 6, true, 6},
        {-1, 1, 4, std::nullopt, false, 6},
    };
    for (const Case& c : cases) {
        preferences.pendingKind = c.pendingKind;
        preferences.noAsk = c.noAsk;
        preferences.chartStep = c.chartStep;
        host.stepChoice = c.sheetStep;
        host.noAskAgain = c.noAskAgain;
        host.sheets = {[](SeriesSheetChoice& s) { return Choose(s, "1301", 5); }};
        boxes.clear();
        auto doc = Document();
        EXPECT_EQ(doc->OnNewDocument(), c.step.has_value());
        if (c.step) {
            EXPECT_EQ(doc->step(), *c.step);
        }
        // Choosing not to be asked again brings up one information box that names the step now in
        // use.
        if (c.noAskAgain) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_NE(boxes.boxes()[0].text.find("年足を表示します。"), std::string::npos);
            EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Information);
        }
    }
}

// A builder fills the document directly. Each ClosePane ends the group of series appended before
// it, so this gives two panes with one series each. It returns 0 for success, where
// FailAfterASeries returns a negative value.
int BuildTwoPanes(ChartDoc& doc) {
    doc.AppendSeries(doc.CreateSeries(Close("1301")));
    doc.ClosePane();
    doc.AppendSeries(doc.CreateSeries(Close("7203")));
    doc.ClosePane();
    doc.SetCursorPosition(7);
    return 0;
}

// Fails with a series already appended and its pane still open, the state OnNewDocument has to
// clear away. Both the pending panes and the sequences loaded for the series must be gone
// afterwards.
int FailAfterASeries(ChartDoc& doc) {
    doc.AppendSeries(doc.CreateSeries(Close("1301")));
    return -1;
}

TEST_F(ChartDocument, NewDocumentThroughABuilder) {
    preferences.builder = BuildTwoPanes;
    auto doc = Document();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(preferences.takenBuilders, 1);
    EXPECT_EQ(doc->pending().PaneCount(), 2);
    EXPECT_EQ(doc->cursorPosition(), 7);
    // The builder replaces the series sheet, which is not shown at all.
    EXPECT_TRUE(host.shown.empty());

    preferences.builder = FailAfterASeries;
    doc = Document();
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_EQ(preferences.takenBuilders, 2);
    EXPECT_TRUE(doc->pending().empty());
    EXPECT_EQ(doc->set().num_real_sequences(), 0);
}

TEST_F(ChartDocument, NewDocumentTitles) {
    struct Case {
        bool replaceName, withCode;
        const char* title;
    };
    // The title is the stock's name with the step in brackets, here weekly from the pending kind
    // 1, and the code comes in front on request. With replaceName off the host's title is not set
    // and stays empty as cleared below.
    const Case cases[] = {{true, false, "AAA(週足)"}, {true, true, "1301 AAA(週足)"}, {false, false, ""}};
    preferences.pendingKind = 1;
    for (const Case& c : cases) {
        preferences.replaceName = c.replaceName;
        preferences.replaceNameWithCode = c.withCode;
        host.title.clear();
        host.sheets = {[](SeriesSheetChoice& s) { return Choose(s, "1301", 5); }};
        auto doc = Document();
        ASSERT_TRUE(doc->OnNewDocument());
        EXPECT_EQ(host.title, c.title);
    }
}

TEST_F(ChartDocument, SaveModifiedAsksOnlyWhenConfirming) {
    auto doc = Document();
    // Without confirmation the answer is true and the host is not asked. With it the host's
    // answer, false here, is the result.
    preferences.confirm = false;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(host.saveQuestions, 0);
    preferences.confirm = true;
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(host.saveQuestions, 1);
}

TEST_F(ChartDocument, SeriesSheet) {
    auto doc = Document();
    // An unreadable stock: the message and the sheet again; Cancel ends it.
    host.sheets = {[](SeriesSheetChoice& s) { return Choose(s, "9999", 5); }};
    EXPECT_FALSE(doc->AskSeries(nullptr));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"指定した銘柄を読み込めません。"});
    // One scripted step gives two showings: the failed choice, then the sheet again, which is
    // cancelled for want of a script. Both belong to one AskSeries call, so the sheet is ended
    // once.
    EXPECT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.sheetsEnded, 1);

    // A spread: the question, Cancel.
    boxes.clear();
    // Cancel in the question about the second stock ends the whole choice before that stock is
    // asked for.
    boxes.script({MbAnswer::Cancel});
    host.sheets = {[](SeriesSheetChoice& s) { return Choose(s, "1301", 46); }};
    EXPECT_FALSE(doc->AskSeries(nullptr));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "サヤグラフが選択されました。2銘柄目を指定してください。");

    // The same stock twice, then the second stock again: a spread of AAA and BBB times 2.
    boxes.clear();
    host.shown.clear();
    host.modified = false;
    // Four showings: first stock, the same stock as the second, which sends the user back to the
    // start, then first and second again. That is why the question appears twice, with the message
    // about equal stocks between.
    host.sheets = {
        [](SeriesSheetChoice& s) { return Choose(s, "1301", 46, 1, 1); },
        [](SeriesSheetChoice& s) { return Choose(s, "1301", 46, 1, 1); },
        [](SeriesSheetChoice& s) { return Choose(s, "1301", 46, 1, 1); },
        [](SeriesSheetChoice& s) { return Choose(s, "7203", 46, 2, 0); },
    };
    auto spread = doc->AskSeries(nullptr);
    ASSERT_TRUE(spread);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"サヤグラフが選択されました。2銘柄目を指定してください。",
                                                    "2つの銘柄が同じです。1番目の銘柄から選び直してください。",
                                                    "サヤグラフが選択されました。2銘柄目を指定してください。"}));
    ASSERT_EQ(host.shown.size(), 4u);
    EXPECT_TRUE(host.shown[0].colourPage);
    EXPECT_FALSE(host.shown[1].colourPage);
    EXPECT_TRUE(host.shown[1].secondInstrument);
    EXPECT_TRUE(host.shown[2].secondInstrument); // the sheet as it was left
    EXPECT_STREQ(lastMade->second.code.c_str(), "7203");
    // The second showing's first parameter is the second stock's multiplier and ends up in p2 of
    // the combined definition.
    EXPECT_EQ(lastMade->p2, 2);
    EXPECT_TRUE(lastMade->title.empty());
    EXPECT_EQ(spread->GetName(), "AAA -BBB ");
    EXPECT_TRUE(host.modified);

    // Changing it: the pages preset from the series, the second showing with its second leg.
    host.shown.clear();
    boxes.clear();
    boxes.script({MbAnswer::Ok});
    // The first page is accepted as preset and the second cancelled, so AskSeries returns nothing.
    // The presets split the spread up again: 1301 on the first page, and on the second 7203 with
    // its multiplier 2 back in parameter 0.
    host.sheets = {[](SeriesSheetChoice&) { return true; }, [](SeriesSheetChoice&) { return false; }};
    EXPECT_FALSE(doc->AskSeries(spread.get()));
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_TRUE(host.shown[0].presetInstrument);
    EXPECT_STREQ(host.shown[0].instrument.code.c_str(), "1301");
    EXPECT_EQ(host.shown[0].id, 46);
    EXPECT_TRUE(host.shown[0].screenAutomatic);
    EXPECT_STREQ(host.shown[1].instrument.code.c_str(), "7203");
    EXPECT_EQ(host.shown[1].parameters[0], 2);

    // Other ids clear the second instrument.
    host.sheets = {[](SeriesSheetChoice& s) {
        Choose(s, "1301", 5);
        s.secondInstrument = false;
        s.screenAutomatic = false;
        s.screenColour = 0x0000FF;
        s.screenWidth = 3;
        return true;
    }};
    boxes.clear();
    auto close = doc->AskSeries(spread.get());
    ASSERT_TRUE(close);
    EXPECT_FALSE(lastMade->second.code);
    EXPECT_EQ(lastMade->screen_color, 0x0000FFu);
    EXPECT_EQ(lastMade->screen_pen_width, 3);
    EXPECT_EQ(lastMade->print_color, SeriesDefinition::AutomaticColor);
}

} // namespace
} // namespace chart
