#pragma once
// A chart of one screen of trading days with a scroll bar over the loaded days and a read-out of
// the day under the mouse: what its window binds to. The window sets the scroll bar up from
// scroll_range() (which raises its change and draws the first screen), hands every change and
// scroll of the bar to scroll() and every mouse move over the picture to mouse(), and after each
// shows readout() in its text fields.
#include "engine/picture.h"
#include "engine/screen_window.h"
#include "engine/swell_state.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace swellmark {

struct ReadoutField {
    std::string text;
    Colorref color = 0;
    bool operator==(const ReadoutField&) const = default;
};

// A message a window shows instead of its chart (a stock without enough days or turning points).
struct ChartRefusal {
    std::string text;
    std::string caption; // empty: the program's title
};

class DayChart {
public:
    explicit DayChart(SwellState& state) : state_(state) {}
    virtual ~DayChart() = default;
    DayChart(const DayChart&) = delete;
    DayChart& operator=(const DayChart&) = delete;

    // Nothing to draw at all: the window shows the message and stays empty with its buttons, and
    // its scroll bar does nothing.
    const std::optional<ChartRefusal>& refusal() const { return refusal_; }
    ScrollRange scroll_range() const { return swellmark::scroll_range(state_.ScreenDays, state_.DayCount); }

    // The screen at the scroll bar's value, drawn on `picture`; the value the bar takes back.
    virtual int scroll(int value, Picture& picture) = 0;
    // The mouse at `at` (user units of the picture's last scale): true when it points into the
    // chart (the north-south pointer), false for the arrow.
    virtual bool mouse(UserPoint at) = 0;
    // The read-out's text fields, in their order, for the day shown.
    std::vector<ReadoutField> readout() const { return readout_of(shown_day_); }
    // Field by field, the longest text the read-out shows over the loaded days: what each field
    // must have room for.
    std::vector<std::string> widest_readout() const {
        std::vector<std::string> widest;
        for (int day = 1; day <= std::min<int>(state_.DayCount, LastStorageDay); ++day) {
            std::vector<ReadoutField> fields = readout_of(day);
            widest.resize(std::max(widest.size(), fields.size()));
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i].text.size() > widest[i].size()) widest[i] = fields[i].text;
        }
        return widest;
    }

    // The days on the screen drawn last.
    DayWindow window() const { return window_; }
    int shown_day() const { return shown_day_; }
    Colorref text_color() const { return text_color_; }

protected:
    // The read-out's text fields for `day`, in the read-out's colour.
    virtual std::vector<ReadoutField> readout_of(int day) const = 0;

    // The mouse rule of every day chart: the day nearest x when it lies on the screen and
    // `in_band` (the chart's vertical range holds the mouse) turns the read-out black and shows
    // that day (true); otherwise the last day shows when x is at or right of the first, else the
    // first, in the read-out's colour as it is (false).
    bool point_at(UserPoint at, bool in_band) {
        double d = std::floor(at.x + 0.5);
        if (in_band && d >= window_.first && d <= window_.last) {
            text_color_ = platform::ui::rgb(0, 0, 0);
            shown_day_ = static_cast<int>(d);
            return true;
        }
        shown_day_ = at.x >= window_.first ? window_.last : window_.first;
        return false;
    }

    SwellState& state_;
    std::optional<ChartRefusal> refusal_;
    DayWindow window_;
    int shown_day_ = 0;
    Colorref text_color_ = 0;
};

} // namespace swellmark
