#pragma once
// A ViewHost for headless view tests: it keeps what a view asked of its window (scroll bars,
// invalidated rectangles, beeps, clipboard, message boxes) and answers with what the test set
// up (client and frame size, the save dialog's name). Measuring canvases are recording
// canvases sharing the host's measure rule.
#include <platform/ui/recording_canvas.h>
#include <platform/ui/view_host.h>

#include <map>
#include <vector>

namespace testing_support {

using namespace platform::ui;

class FakeViewHost : public ViewHost {
public:
    struct Bar {
        int min = 0, max = 0, page = 0, pos = 0;
    };
    struct Box {
        std::string text, caption;
        platform::MbIcon icon;
    };

    Size client{400, 300};
    Size frame{420, 350};
    bool top_level = true;
    RecordingCanvas::Measure measure = RecordingCanvas().measure;
    std::map<ScrollBar, Bar> bars;
    std::vector<std::optional<Rect>> invalidated;
    std::vector<Point> scrolled;
    struct ScrolledRect {
        int dx = 0, dy = 0;
        Rect rect;
    };
    std::vector<ScrolledRect> scrolled_rects;
    int bar_extent = 16;
    std::vector<unsigned> beeps;
    int wait_depth = 0;
    int wait_count = 0;
    bool focused = false;
    std::optional<std::string> clipboard;
    bool clipboard_fails = false;
    std::optional<std::string> save_answer;
    std::vector<SaveDialogRequest> save_requests;
    std::vector<Box> boxes;
    std::vector<Size> frame_resizes;
    const Font* font = nullptr;

    Size client_size() const override { return client; }
    void set_scroll_range(ScrollBar bar, int min, int max, bool) override;
    void set_scroll_page(ScrollBar bar, int page, bool) override { bars[bar].page = page; }
    void set_scroll_pos(ScrollBar bar, int pos, bool) override { bars[bar].pos = pos; }
    void scroll_window(int dx, int dy) override { scrolled.push_back({dx, dy}); }
    void scroll_rect(int dx, int dy, const Rect& rect) override { scrolled_rects.push_back({dx, dy, rect}); }
    int scroll_bar_extent(ScrollBar) const override { return bar_extent; }
    void invalidate(std::optional<Rect> rect) override { invalidated.push_back(rect); }
    void update_window() override {}
    std::unique_ptr<Canvas> client_canvas() override;
    void set_focus() override { focused = true; }
    bool has_focus() const override { return focused; }
    void beep(unsigned type) override { beeps.push_back(type); }
    void begin_wait_cursor() override {
        ++wait_depth;
        ++wait_count;
    }
    void end_wait_cursor() override { --wait_depth; }
    bool set_clipboard_text(const std::string& cp932) override;
    std::optional<std::string> save_file_dialog(const SaveDialogRequest& request) override;
    platform::MbAnswer message_box(const std::string& text, const std::string& caption, platform::MbButtons,
                                   platform::MbIcon icon) override;
    Size frame_size() const override { return frame; }
    bool frame_is_top_level() const override { return top_level; }
    // The client follows the frame by the same difference, as a frame without a window manager does.
    void resize_frame(Size size) override;
    const Font* table_font() const override { return font; }
};

} // namespace testing_support
