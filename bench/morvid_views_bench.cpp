// The position-method programs' views: a method chart of 2560 bars (the longest display
// period) drawn whole, as every paint of the window does, and a report of 10,000 lines handed
// to a text view in one piece.
#include "core/data/app_profile.h"
#include "core/ui/views/morvid_view.h"
#include "core/ui/views/text_lines.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Times view code with no real window behind it. The chart benchmark builds a view over prices
// computed from the bar number, attaches it to a window of fixed size and calls its draw routine
// directly on a canvas whose drawing calls do nothing. The settings folder is redirected first,
// and the set-up stays outside the timed loop. The text benchmark needs none of this: it builds
// one long string beforehand and times splitting it into a fresh line store on each iteration.
constexpr int Bars = 2560;

// A canvas that draws nothing: what is timed is the view's own work.
class NullCanvas : public platform::ui::Canvas {
public:
    void set_font(const platform::ui::Font*) override {}
    void set_pen(platform::ui::PenStyle, int, platform::ui::Colorref) override {}
    // Brush, text colour and origin are kept, unlike the pen and font, because the canvas has
    // getters for them: code that saves and restores a setting gets back what it set.
    void set_brush(std::optional<platform::ui::Colorref> colour) override { brush_ = colour; }
    void set_text_color(platform::ui::Colorref colour) override { text_ = colour; }
    platform::ui::Colorref text_color() const override { return text_; }
    void set_background_color(platform::ui::Colorref) override {}
    void set_transparent_background(bool) override {}
    std::optional<platform::ui::Colorref> brush() const override { return brush_; }
    void line(platform::ui::Point, platform::ui::Point) override {}
    void move_to(platform::ui::Point) override {}
    void line_to(platform::ui::Point) override {}
    void polyline(const std::vector<platform::ui::Point>&) override {}
    void polygon(const std::vector<platform::ui::Point>&) override {}
    void rectangle(const platform::ui::Rect&) override {}
    void fill_rect(const platform::ui::Rect&, platform::ui::Colorref) override {}
    void ellipse(const platform::ui::Rect&) override {}
    void draw_text(const platform::ui::Rect&, std::string_view, unsigned) override {}
    // Fixed metrics keep font measurement out of the timing. Width counts bytes, so "1200" is 28
    // wide and a multi-byte character is wider than 7.
    platform::ui::Size text_extent(std::string_view text) override { return {7 * static_cast<int>(text.size()), 14}; }
    // Answering true means a caller that skips hidden areas skips nothing here, so the whole
    // drawing path is timed.
    bool is_visible(const platform::ui::Rect&) const override { return true; }
    void set_clip(std::optional<platform::ui::Rect>) override {}
    std::optional<platform::ui::Rect> clip() const override { return std::nullopt; }
    void set_blend(platform::ui::BlendMode) override {}
    void set_origin(platform::ui::Point origin) override { origin_ = origin; }
    platform::ui::Point origin() const override { return origin_; }
    platform::ui::Colorref system_color(platform::ui::SystemColor) const override { return 0xFFFFFF; }

private:
    std::optional<platform::ui::Colorref> brush_;
    platform::ui::Colorref text_ = 0;
    platform::ui::Point origin_;
};

// A futures chain: a wave with an expiring contract shown beside the new one for 20 bars of
// every 120, the states changing every 40 bars.
class WaveSource : public morvid::MethodChartSource {
public:
    int BarCount() const override { return Bars; }
    ledra::Date BarDate(int bar) const override {
        // Months of 20 days and years of 240 bars keep the dates rising and valid in any month:
        // bar 250 is 11 January 2001.
        return ledra::Date(2000 + bar / 240, bar / 20 % 12 + 1, bar % 20 + 1);
    }
    std::string ValueLabel(double value) const override { return std::to_string(static_cast<int>(value)); }
    std::string CursorText(int bar) const override { return std::to_string(bar); }
    std::string Title() const override { return "wave"; }
    int SeriesCount() const override { return 3; }
    void RangeLowHigh(int, int, std::int32_t& low, std::int32_t& high) const override {
        // Constant bounds that hold the main series, which runs from 800 to 1199; the asked range
        // of bars is ignored.
        low = 800;
        high = 1200;
    }
    // A sawtooth rising 7 a bar and wrapping at 400: bar 57 gives 1199, bar 58 gives 806.
    std::int32_t MainValue(int bar) const override { return 1000 + (bar * 7 % 400) - 200; }
    // Zero stands for no second contract. Bar 130 is 10 bars into its cycle, so it gives 910 - 15
    // = 895; bar 140 gives 0.
    std::int32_t SecondValue(int bar) const override { return bar % 120 < 20 ? MainValue(bar) - 15 : 0; }
    bool StartsContractMonth(int bar) const override { return bar % 120 == 0; }
    // Cycles through 0, 1 and 2, and three runs of 40 bars make 120, so kind 0 returns exactly
    // where a contract starts.
    int LineKind(int bar) const override { return bar / 40 % 3; }
};

class Window : public platform::ui::ViewHost {
public:
    // Narrower in pixels than the 2560 bars.
    platform::ui::Size client_size() const override { return {1200, 600}; }
    void set_scroll_range(platform::ui::ScrollBar, int, int, bool) override {}
    void set_scroll_page(platform::ui::ScrollBar, int, bool) override {}
    void set_scroll_pos(platform::ui::ScrollBar, int, bool) override {}
    void scroll_window(int, int) override {}
    int scroll_bar_extent(platform::ui::ScrollBar) const override { return 16; }
    // Requests to repaint are dropped, so drawing happens only where the benchmark asks for it.
    void invalidate(std::optional<platform::ui::Rect>) override {}
    void update_window() override {}
    std::unique_ptr<platform::ui::Canvas> client_canvas() override { return std::make_unique<NullCanvas>(); }
    void set_focus() override {}
    bool has_focus() const override { return false; }
    void beep(unsigned) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
    bool set_clipboard_text(const std::string&) override { return true; }
    std::optional<std::string> save_file_dialog(const platform::ui::SaveDialogRequest&) override { return {}; }
    platform::MbAnswer message_box(const std::string&, const std::string&, platform::MbButtons,
                                   platform::MbIcon) override {
        return platform::MbAnswer::Ok;
    }
    platform::ui::Size frame_size() const override { return client_size(); }
    bool frame_is_top_level() const override { return false; }
    void resize_frame(platform::ui::Size) override {}
};

class Frame : public morvid::ViewFrame {
public:
    int GetPeriod() const override { return 0; }
    ledra::Date GetStartDate() const override { return {}; }
    void SetStatusText(const std::string&) override {}
    void ShowContextMenu(int, platform::ui::Point, const std::vector<int>&) override {}
    std::optional<std::string> AskTextFileName(const std::string&) override { return {}; }
};

// The settings of the benchmark's own folder: the chart writes its default pens there.
void UsePrivateSettings() {
    static const std::string dir = (std::filesystem::temp_directory_path() / "morvid_views_bench").string();
    std::filesystem::create_directories(dir);
    // The final 1 replaces a value already in the environment, so the user's own settings folder
    // is not used. Nothing here deletes the folder, so a later run finds the files of an earlier
    // one.
    setenv("CORVANE_SETTINGS_DIR", dir.c_str(), 1);
}

void BM_DrawMethodChart(benchmark::State& state) {
    // Must come before the profile and the chart are built, so that the variable is already set
    // when either looks for its settings.
    UsePrivateSettings();
    morvid::PAppProfile profile;
    Frame frame;
    Window window;
    // Declared after the profile, frame and window it is given, so it is destroyed before them.
    morvid::CMorvidView chart(profile, frame, std::make_unique<WaveSource>());
    chart.attach(&window);
    chart.initial_update();
    NullCanvas canvas;
    for (auto _ : state)
        chart.DrawRange(canvas, 0, Bars - 1);
    // Counts bars, so the reported rate is bars per second and not whole drawings.
    state.SetItemsProcessed(state.iterations() * Bars);
}
BENCHMARK(BM_DrawMethodChart)->Unit(benchmark::kMicrosecond);

void BM_AppendTenThousandLines(benchmark::State& state) {
    // Built once outside the loop, so the cost of formatting the lines is not timed.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "05/03/01  " + std::to_string(i) + "  買い 1/3 建て\r\n";
    for (auto _ : state) {
        // A new store for each iteration keeps lines from piling up across iterations; its
        // construction and destruction are part of the time.
        morvid::TextLines lines;
        lines.AppendText(text);
        benchmark::DoNotOptimize(lines.GetLineCount());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_AppendTenThousandLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
