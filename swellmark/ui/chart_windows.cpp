/*
 * Builds the chart windows from two form classes: one shows a scrollable chart by day with a
 * read-out that follows the mouse, the other a histogram with its statistics. The design functions
 * only fill in places in twips; the constructors turn them into controls, and on_load makes the
 * chart from the shared SwellState and fills the controls. Handlers are attached before a chart
 * exists, so they test for one first. Values reach the fields by position, so the order of a
 * design's fields must match the order in which the chart gives its values. define_chart_windows
 * ties each window name to a factory with its design and chart.
 */
#include "chart_windows.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/candle_chart.h>
#include <engine/deviation_chart.h>
#include <engine/log_candle_chart.h>
#include <engine/read_out_texts.h>
#include <engine/route.h>
#include <engine/wave_chart.h>

#include <map>

namespace swellmark {

namespace {

using forms::Alignment;
using forms::Twips;

using forms::palette::Black;
using forms::palette::Blue;
using forms::palette::Cyan;
using forms::palette::DarkBlue;
using forms::palette::DarkRed;
using forms::palette::LightGreen;
using forms::palette::White;

// The text fields show what the program writes into them; a label of the field's size draws
// them, in the white of a text field.
forms::Label* add_field(forms::Form& form, const FieldDesign& field) {
    // The number only makes the control's id; which value the field shows depends on its position
    // in the design's list.
    auto* label = new forms::Label(form, ids::text(field.number), field.place, "", Black, field.alignment);
    label->set_back_color(White);
    label->keep_apart();
    return label;
}

// The labels by their numbers.
std::map<int, forms::Label*> add_labels(forms::Form& form, const std::vector<LabelDesign>& labels) {
    // The map lets a day chart find its legend labels again by number. The histogram window drops
    // it, as its labels keep the text of their design.
    std::map<int, forms::Label*> made;
    for (const LabelDesign& l : labels) {
        made[l.number] = new forms::Label(form, ids::label(l.number), l.place, l.text, l.color);
        made[l.number]->keep_apart();
    }
    return made;
}

} // namespace

// The make and legends functions are only stored here and run in on_load, because the chart
// depends on the state at that time. Until then chart_ is empty, though the handlers attached
// below can already be called.
DayChartWindow::DayChartWindow(Frame& frame, const ChartWindowDesign& design, const Twips& scroll_place,
                               MakeChart make, Legends legends)
    : Form(frame.forms(),
           forms::FormDesign(design.name, design.width, design.height).at_top_left().covering(window::Picker)),
      frame_(frame), make_(std::move(make)), legends_(std::move(legends)) {
    stock_ = new forms::Label(*this, ids::label(1), design.stock_label, "", DarkRed);
    stock_->keep_apart();
    labels_ = add_labels(*this, design.labels);
    for (const FieldDesign& field : design.fields)
        fields_.emplace_back(field.number, add_field(*this, field));
    picture_ = new forms::PictureBox(*this, ids::picture(1), design.picture, forms::Border::None);
    scroll_ = new forms::ScrollBar(*this, ids::scroll(1), scroll_place);
    scroll_->set_small_change(10);
    scroll_->set_large_change(50);
    // Only the change event may correct the bar's value. The scroll event just redraws, so the
    // program does not move a bar that is still in motion.
    scroll_->on_change([this] { scrolled(true); });
    scroll_->on_scroll([this] { scrolled(false); });
    // A new size needs a new drawing at the same scroll value, which is left as it is.
    picture_->on_resize([this] {
        if (chart_ && !chart_->refusal()) scrolled(false);
    });
    picture_->on_mouse_move([this](UserPoint at, int) {
        if (!chart_ || chart_->refusal()) return;
        // mouse() has to run before show_readout, which asks the chart for its values after the
        // move; its result only picks the pointer's shape.
        picture_->set_pointer(chart_->mouse(at) ? forms::Pointer::SizeNS : forms::Pointer::Arrow);
        show_readout();
    });
    add_result_buttons(*this, frame, design.buttons, NextStock::Following, design.end_caption);
}

void DayChartWindow::on_load() {
    SwellState& state = frame_.state();
    set_caption(state.AnalysisTitle);
    stock_->set_text(stock_label(state));
    chart_ = make_(state);
    // This runs before the refusal is tested, so a legends function must also work on a refused
    // chart. A window without legends passes none, and a legend whose number has no label is
    // skipped.
    if (legends_)
        for (auto& [number, text] : legends_(*chart_))
            if (auto label = labels_.find(number); label != labels_.end()) label->second->set_text(text);
    // A refused chart stays in chart_ and the window stays open with empty fields; the handlers
    // find the refusal and do nothing.
    if (const auto& refusal = chart_->refusal()) {
        forms::message_box(refusal->text, platform::MbButtons::Ok, platform::MbIcon::Error, refusal->caption);
        return;
    }
    show_readout();
    // Each field wide enough for whatever day the mouse points at.
    std::vector<std::string> widest = chart_->widest_readout();
    for (std::size_t i = 0; i < fields_.size() && i < widest.size(); ++i)
        fields_[i].second->reserve(widest[i]);
    // Setting the range moves the bar's value, and its change draws the last screen.
    ScrollRange range = chart_->scroll_range();
    scroll_->set_min(range.minimum);
    scroll_->set_max(range.maximum);
    // The value goes in last, when both ends of the range are set.
    scroll_->set_value(range.value);
}

// The chart draws the screen for the bar's value and returns the value it really shows. If the bar
// stands at 37 and the chart returns 40, the bar is set to 40, and the change this raises draws
// again, gets 40 and stops. That holds only as long as the chart returns a value it has given
// itself unchanged.
void DayChartWindow::scrolled(bool write_back) {
    if (!chart_ || chart_->refusal()) return;
    int shown = chart_->scroll(scroll_->value(), picture_->picture());
    show_readout();
    // Writing the value back raises the change once more, which finds the same screen.
    if (write_back && shown != scroll_->value()) scroll_->set_value(shown);
}

void DayChartWindow::show_readout() {
    std::vector<ReadoutField> readout = chart_->readout();
    // The shorter of the two lists sets the end, so a field without a value keeps its old text and
    // color.
    for (std::size_t i = 0; i < fields_.size() && i < readout.size(); ++i) {
        fields_[i].second->set_text(readout[i].text);
        fields_[i].second->set_fore_color(readout[i].color);
    }
}

// Like the day chart window it stores its functions for on_load, but it has no scroll bar and no
// mouse read-out. The heading is a function too, because one of these windows shows a stock count
// instead of a stock's name.
HistogramWindow::HistogramWindow(Frame& frame, const ChartWindowDesign& design, MakeChart make, Heading heading,
                                 NextStock next)
    : Form(frame.forms(),
           forms::FormDesign(design.name, design.width, design.height).at_top_left().covering(window::Picker)),
      frame_(frame), make_(std::move(make)), heading_(std::move(heading)) {
    stock_ = new forms::Label(*this, ids::label(1), design.stock_label, "", DarkRed);
    stock_->keep_apart();
    add_labels(*this, design.labels);
    for (const FieldDesign& field : design.fields)
        fields_.push_back(add_field(*this, field));
    picture_ = new forms::PictureBox(*this, ids::picture(1), design.picture, forms::Border::None);
    picture_->on_resize([this] {
        if (chart_) chart_->draw(picture_->picture());
    });
    add_result_buttons(*this, frame, design.buttons, next, design.end_caption);
}

void HistogramWindow::on_load() {
    SwellState& state = frame_.state();
    set_caption(state.AnalysisTitle);
    stock_->set_text(heading_(state));
    // The chart stays local until it is known not to be refused. chart_ therefore holds only a
    // chart that can be drawn, and the resize handler needs no test for a refusal, unlike the day
    // charts.
    HistogramChart chart = make_(state);
    if (const auto& refusal = chart.refusal()) {
        forms::message_box(refusal->text, platform::MbButtons::Ok, platform::MbIcon::Error, refusal->caption);
        return;
    }
    chart_ = std::move(chart);
    chart_->draw(picture_->picture());
    const StatisticsTexts& s = chart_->statistics();
    // The order must be that of the fields in histogram_window: count, mean, deviation, minimum,
    // maximum. The pointers lead into chart_, which now owns the texts.
    const std::string* texts[] = {&s.count, &s.mean, &s.deviation, &s.min, &s.max};
    for (std::size_t i = 0; i < fields_.size() && i < std::size(texts); ++i)
        fields_[i]->set_text(*texts[i]);
}

namespace {

// The result buttons of the day charts: Command2..4 from the left, Command1 at the right.
constexpr ResultButtonPlaces DayChartButtons{
    {10440, 8160, 1335, 375}, {120, 8160, 1335, 375}, {1560, 8160, 1335, 375}, {3000, 8160, 1335, 375}};
// The three left buttons keep the day charts' step of 1440, a width of 1335 and a gap of 105, but
// start at 0 instead of 120.
constexpr ResultButtonPlaces HistogramButtons{
    {10440, 8160, 1335, 375}, {0, 8160, 1335, 375}, {1440, 8160, 1335, 375}, {2880, 8160, 1335, 375}};

// A read-out label and its field on one row: "caption" at label_left, the field at text_left.
struct ReadoutPlace {
    int label;
    const char* caption;
    int label_left;
    int field;
    int text_left;
    int text_width;
    // With these defaults an entry of six values is a left-aligned field in the first row; the
    // second row gives 360 as its top.
    int top = 120;
    Alignment alignment = Alignment::Left;
};

void add_readout(ChartWindowDesign& design, const std::vector<ReadoutPlace>& places) {
    for (const ReadoutPlace& p : places) {
        // The caption fills the space up to its field: "日付" from 1560 to 2040 is 480 wide. Moving
        // a field's left therefore also resizes its caption.
        design.labels.push_back({p.label, {p.label_left, p.top, p.text_left - p.label_left, 255}, p.caption, Black});
        design.fields.push_back({p.field, {p.text_left, p.top, p.text_width, 180}, p.alignment});
    }
}

// The candlestick and deviation windows' read-out: date, prices, volume, both averages and
// deviations. `long_average_left`, `average_left`, `rate_left`, `average_text_left`: where the
// deviation window moves them.
// The stock's label ends where "日付" begins: a name grown to its text moves the read-out along
// instead of running under it.
ChartWindowDesign average_window(const char* name, const Twips& picture, int long_average_left, int average_left,
                                 int rate_left, int average_text_left, int volume_width) {
    // The empty braces are the label and field lists, which add_readout fills; the place between
    // them is the stock's label, ending at 120 + 1440 = 1560.
    ChartWindowDesign d{name, 11865, 8595, {}, {120, 120, 1440, 255}, {}, picture, DayChartButtons};
    // Fields 1 to 10 stand in the order of the chart's read-out, while label numbers go from 4 to
    // 6. The last two entries form the second row, under the first average and its deviation.
    add_readout(d, {{2, "日付", 1560, 1, 2040, 855, 120, Alignment::Centre},
                    {3, "始値", 3000, 2, 3480, 615, 120, Alignment::Centre},
                    {4, "高値", 4200, 3, 4680, 615, 120, Alignment::Centre},
                    {6, "安値", 5400, 4, 5880, 615},
                    {7, "終値", 6600, 5, 7080, 615},
                    {8, "出来高", 7800, 6, 8400, volume_width},
                    {9, "ＭＡ", average_left, 7, average_text_left, 735},
                    {10, "乖離率", rate_left, 8, 11040, 615},
                    {11, "長期ＭＡ", long_average_left, 9, average_text_left, 735, 360},
                    {12, "乖離率", rate_left, 10, 11040, 615, 360}});
    return d;
}

ChartWindowDesign candle_window() {
    ChartWindowDesign d = average_window(window::Candles, {240, 840, 11775, 6735}, 8880, 9240, 10440, 9600, 735);
    // Both legends start empty and get their text in on_load through the numbers 13 and 14, which
    // must match those in define_chart_windows. They share the second row: the first ends at 1560
    // + 2535 = 4095, before the other's 4200.
    d.labels.push_back({13, {1560, 360, 2535, 255}, "", Cyan});
    d.labels.push_back({14, {4200, 360, 2535, 255}, "", LightGreen});
    return d;
}

ChartWindowDesign deviation_window() {
    // The picture starts 240 higher than the candlestick window's and is 240 taller, so both end
    // at 7575, just above the scroll bar at 7680.
    ChartWindowDesign d = average_window(window::Deviations, {240, 600, 11775, 6975}, 8760, 9120, 10320, 9480, 615);
    d.labels.push_back({13, {1560, 360, 3135, 255}, "", DarkBlue});
    d.labels.push_back({14, {4800, 360, 3255, 255}, "", DarkRed});
    return d;
}

// The stock's label ends where "日付" begins, as in the candlestick window.
ChartWindowDesign log_candle_window() {
    // Without averages the read-out needs one row, so the picture can start at 480 and still end
    // at 7575.
    ChartWindowDesign d{window::LogCandles, 11865, 8595, {}, {120, 120, 1440, 255}, {}, {240, 480, 11775, 7095},
                        DayChartButtons};
    add_readout(d, {{2, "日付", 1560, 1, 2040, 855, 120, Alignment::Centre},
                    {3, "始値", 3000, 2, 3480, 615, 120, Alignment::Centre},
                    {4, "高値", 4200, 3, 4680, 615, 120, Alignment::Centre},
                    {6, "安値", 5400, 4, 5880, 615},
                    {7, "終値", 6600, 5, 7080, 615},
                    {8, "出来高", 7800, 6, 8400, 735}});
    return d;
}

// The wave windows' read-out: date, prices, volume and the change rate "ＴＷ".
ChartWindowDesign wave_window(const char* name, const Twips& picture, const int (&label_lefts)[7],
                              const int (&text_lefts)[7], Alignment others, Alignment volume) {
    // The array parameters take seven places each: a longer list does not compile, but a shorter
    // one is filled up with 0 and would put its last entries at the left edge.
    ChartWindowDesign d{name, 11865, 8595, {}, {120, 120, 1455, 255}, {}, picture, DayChartButtons};
    const char* captions[] = {"日付", "始値", "高値", "安値", "終値", "出来高", "ＴＷ"};
    const int labels[] = {2, 3, 4, 6, 7, 8, 9};
    const int widths[] = {855, 615, 615, 615, 615, 735, 615};
    std::vector<ReadoutPlace> places;
    for (int i = 0; i < 7; ++i) {
        // The first three fields are centred in both wave windows; index 5, the volume, has its
        // own alignment, and the remaining ones share `others`.
        Alignment alignment = i < 3 ? Alignment::Centre : i == 5 ? volume : others;
        // Field numbers run on while label numbers come from the table: index 3, "安値", gets label
        // 6 and field 4.
        places.push_back({labels[i], captions[i], label_lefts[i], i + 1, text_lefts[i], widths[i], 120, alignment});
    }
    add_readout(d, places);
    return d;
}

ChartWindowDesign wave_chart_window() {
    return wave_window(window::WaveChart, {240, 480, 11775, 7095}, {1800, 3240, 4560, 5880, 7200, 8520, 10200},
                       {2280, 3720, 5040, 6360, 7680, 9240, 10680}, Alignment::Left, Alignment::Left);
}

ChartWindowDesign wave_rate_window() {
    // The negative left puts the first 120 twips of the picture outside the window, so its right
    // edge is at 11655.
    return wave_window(window::WaveRates, {-120, 720, 11775, 6735}, {1800, 3240, 4560, 5880, 7200, 8520, 10080},
                       {2280, 3720, 5040, 6360, 7680, 9120, 10440}, Alignment::Centre, Alignment::Right);
}

// The histogram windows: the series' name, then count, mean, deviation, minimum and maximum.
ChartWindowDesign histogram_window(const char* name, int stock_width, const LabelDesign& series,
                                   const int (&label_lefts)[5], const int (&text_lefts)[5]) {
    // The picture is designed wider than the window: from -120 it reaches to 12000, past the width
    // of 11730.
    ChartWindowDesign d{name,
                        11730,
                        8520,
                        {series},
                        {240, 120, stock_width, 255},
                        {},
                        {-120, 480, 12120, 7815},
                        HistogramButtons,
                        "終　　　　了"};
    const char* captions[] = {"総度数", "平均値", "標準偏差", "最小値", "最大値"};
    const int widths[] = {615, 735, 735, 615, 615};
    std::vector<ReadoutPlace> places;
    // Labels start at 3 because 1 is the stock's label and 2 the series' name; the fields still
    // count from 1.
    for (int i = 0; i < 5; ++i)
        places.push_back({i + 3, captions[i], label_lefts[i], i + 1, text_lefts[i], widths[i]});
    add_readout(d, places);
    return d;
}

} // namespace

void define_chart_windows(Frame& frame) {
    forms::FormSet& forms = frame.forms();
    // The factories keep this pointer and use it when they run, so the frame must outlive any
    // later opening of a window.
    Frame* f = &frame;
    forms.define(window::Candles, [f] {
        return new DayChartWindow(
            *f, candle_window(), {2280, 7680, 8295, 255},
            [](SwellState& s) { return std::make_unique<CandleChart>(s); },
            [](const DayChart& c) {
                // The cast holds only because the function just above makes a CandleChart; the two
                // must be changed together.
                auto& chart = static_cast<const CandleChart&>(c);
                return std::vector<std::pair<int, std::string>>{{13, chart.short_legend()}, {14, chart.long_legend()}};
            });
    });
    forms.define(window::Deviations, [f] {
        return new DayChartWindow(
            *f, deviation_window(), {2280, 7680, 8295, 255},
            [](SwellState& s) { return std::make_unique<DeviationChart>(s); },
            [](const DayChart& c) {
                // Here too the cast relies on the chart type made just above.
                auto& chart = static_cast<const DeviationChart&>(c);
                return std::vector<std::pair<int, std::string>>{{13, chart.short_legend()}, {14, chart.long_legend()}};
            });
    });
    forms.define(window::LogCandles, [f] {
        return new DayChartWindow(*f, log_candle_window(), {2280, 7680, 8295, 255},
                                  [](SwellState& s) { return std::make_unique<LogCandleChart>(s); });
    });
    forms.define(window::WaveChart, [f] {
        return new DayChartWindow(*f, wave_chart_window(), {2280, 7680, 8295, 255},
                                  [](SwellState& s) { return std::make_unique<WaveChart>(s); });
    });
    forms.define(window::WaveRates, [f] {
        // The scroll bar starts at 2040 instead of 2280, as this window's picture also lies
        // further left.
        return new DayChartWindow(*f, wave_rate_window(), {2040, 7680, 8295, 255},
                                  [](SwellState& s) { return std::make_unique<WaveRateChart>(s); });
    });
    forms.define(window::DeviationHistogram, [f] {
        return new HistogramWindow(
            *f,
            // The series' label ends where "総度数" begins, as the stock's label of the day charts.
            histogram_window(window::DeviationHistogram, 1815, {2, {2880, 120, 1080, 255}, "乖　離　率　：", Blue},
                             {3960, 5400, 6960, 8760, 10200}, {4560, 6000, 7800, 9360, 10800}),
            HistogramChart::deviation_rates, stock_label);
    });
    forms.define(window::WaveHistogram, [f] {
        // The window name is given to define and again to the design, and both must be the same
        // constant.
        return new HistogramWindow(
            *f,
            histogram_window(window::WaveHistogram, 1815, {2, {2880, 120, 975, 255}, "ＴＷ変化率：", Blue},
                             {3960, 5400, 6960, 8760, 10200}, {4560, 6000, 7800, 9360, 10800}),
            HistogramChart::wave_rates, stock_label);
    });
    forms.define(window::ScanHistogram, [f] {
        // The heading counts all stocks instead of naming one and gets a wider label, 2655 instead
        // of 1815; it ends at 240 + 2655 = 2895, before the series' name at 3120.
        return new HistogramWindow(
            *f,
            histogram_window(window::ScanHistogram, 2655, {2, {3120, 120, 1335, 255}, "ＴＷ天底変化率：", Blue},
                             {4560, 5880, 7440, 9120, 10440}, {5160, 6480, 8160, 9720, 11040}),
            HistogramChart::all_stocks,
            [](const SwellState& s) { return "全銘柄数＝" + stock_count_text(s.ListCount); }, NextStock::First);
    });
}

} // namespace swellmark
