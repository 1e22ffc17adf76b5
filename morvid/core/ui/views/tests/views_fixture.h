#pragma once
// The window around the views in headless tests: a fake child frame (period, start date, status
// bar, context menus and the save dialog as the test sets them up) and a fake window that
// measures text 7 pixels a byte and 14 high, so "00000000" is 56 x 14.
#include "core/ui/views/view_frame.h"

#include <platform/ui/recording_canvas.h>
#include <testing/drawn_text.h>
#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvid::test {

class FakeFrame : public ViewFrame {
public:
    struct Menu {
        int menu;
        platform::ui::Point point;
        std::vector<int> removal;
    };

    int period = -1;
    ledra::Date start;
    bool maximized = false;
    std::vector<std::string> status;
    std::vector<Menu> menus;
    std::optional<std::string> save_answer;
    std::vector<std::string> save_names;
    ViewEdition edition = FuturesEdition();

    int GetPeriod() const override { return period; }
    ledra::Date GetStartDate() const override { return start; }
    bool IsMaximized() const override { return maximized; }
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void ShowContextMenu(int menu, platform::ui::Point point, const std::vector<int>& removal) override {
        menus.push_back({menu, point, removal});
    }
    std::optional<std::string> AskTextFileName(const std::string& name) override {
        save_names.push_back(name);
        return save_answer;
    }
    const ViewEdition& Edition() const override { return edition; }
};

// A view window in a tab of the main frame, as the programs' child frames are.
class FakeWindow : public testing_support::FakeViewHost {
public:
    FakeWindow() {
        top_level = false;
        measure = [](std::string_view text, const platform::ui::Font*) {
            return platform::ui::Size{7 * static_cast<int>(text.size()), 14};
        };
    }
};

// The drawn-text check every drawing of a chart in these tests runs: no label over another, run
// into it (less than a blank apart in one row) or over a mark (a candle's body, a square mark).
inline void ExpectDrawnTextsRead(const platform::ui::RecordingCanvas& canvas) {
    const auto texts = testing_support::drawn_texts(canvas);
    EXPECT_EQ(testing_support::overlapping_texts(canvas, texts), std::vector<std::string>{});
    EXPECT_EQ(testing_support::texts_over_marks(canvas, texts), std::vector<std::string>{});
}

} // namespace morvid::test
