#pragma once
// How a view reaches its window: the wx adapter (view_window.h) in programs, a fake in tests.
// Views stay free of toolkit types, so their rules run headless. Scroll bars take the original
// platform's form (range min..max with a page; the last thumb position is max - page + 1).
#include <platform/message_box.h>
#include <platform/ui/canvas.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

enum class ScrollBar { Horizontal, Vertical };

// Scroll request codes, with their original values (the views' scroll rules are written in
// them): a line or page each way, the thumb moved or let go, either end, the end of a scroll.
enum ScrollCode : int {
    SbLineUp = 0,
    SbLineLeft = 0,
    SbLineDown = 1,
    SbLineRight = 1,
    SbPageUp = 2,
    SbPageLeft = 2,
    SbPageDown = 3,
    SbPageRight = 3,
    SbThumbPosition = 4,
    SbThumbTrack = 5,
    SbTop = 6,
    SbBottom = 7,
    SbEndScroll = 8,
};

// The keys the views look at, by the original platform's key codes (the wx adapter maps onto
// them); letters and digits are their upper-case character codes.
enum VirtualKey : int {
    VkBackspace = 0x08,
    VkTab = 0x09,
    VkReturn = 0x0D,
    VkShift = 0x10,
    VkControl = 0x11,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkPageUp = 0x21,
    VkPageDown = 0x22,
    VkEnd = 0x23,
    VkHome = 0x24,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkInsert = 0x2D,
    VkDelete = 0x2E,
};

// What was held with a mouse click, as the original platform's flags: the left or right
// button, Shift, Ctrl.
enum MouseFlag : unsigned { MkLButton = 0x1, MkRButton = 0x2, MkShift = 0x4, MkControl = 0x8 };

// The exclamation beep (MessageBeep's MB_ICONEXCLAMATION).
constexpr unsigned kBeepExclamation = 48;

struct KeyEvent {
    int key = 0; // a VirtualKey, or an upper-case letter or digit
    bool shift = false;
    bool ctrl = false;
    unsigned flags = 0; // the key message's flags, handed on to the views' operations
};

struct SaveDialogRequest {
    std::string default_extension; // without the dot, e.g. "txt"
    std::string filter;            // "description|pattern", code page 932
    bool overwrite_prompt = true;
    std::string initial_name; // the name proposed (code page 932), empty: none
};

class ViewHost {
public:
    virtual ~ViewHost() = default;

    virtual Size client_size() const = 0;
    virtual void set_scroll_range(ScrollBar bar, int min, int max, bool redraw) = 0;
    virtual void set_scroll_page(ScrollBar bar, int page, bool redraw) = 0;
    virtual void set_scroll_pos(ScrollBar bar, int pos, bool redraw) = 0;
    // Moves the client content by (dx, dy) pixels; what is uncovered is repainted.
    virtual void scroll_window(int dx, int dy) = 0;
    // Moves the content of one client rectangle by (dx, dy) pixels, the rest staying in place
    // (fixed bands beside a scrolling body). GTK moves only the whole client area, so by default
    // the rectangle is repainted instead.
    virtual void scroll_rect(int, int, const Rect& rect) { invalidate(rect); }
    // The thickness of a scroll bar in pixels: the width of the vertical one, the height of the
    // horizontal one, as the system draws them (16 where the host has no system to ask).
    virtual int scroll_bar_extent(ScrollBar) const { return 16; }
    // Nothing invalidates the whole client area.
    virtual void invalidate(std::optional<Rect> rect = {}) = 0;
    // Paints what is invalid now.
    virtual void update_window() = 0;
    // A canvas on the client area for measuring and drawing outside painting.
    virtual std::unique_ptr<Canvas> client_canvas() = 0;
    virtual void set_focus() = 0;
    virtual bool has_focus() const = 0;
    virtual void beep(unsigned type) = 0;
    virtual void begin_wait_cursor() = 0;
    virtual void end_wait_cursor() = 0;
    // Puts text (code page 932) on the clipboard as Unicode text; false when it could not.
    virtual bool set_clipboard_text(const std::string& cp932) = 0;
    // The chosen file name (UTF-8, as on disk) or nothing when cancelled.
    virtual std::optional<std::string> save_file_dialog(const SaveDialogRequest& request) = 0;
    virtual MbAnswer message_box(const std::string& text, const std::string& caption, MbButtons buttons,
                                 MbIcon icon) = 0;
    // The frame holding the view: its outer size, whether it is a top-level window (an MDI
    // child is a tab, whose size is the parent's to decide) and a resize keeping its place.
    virtual Size frame_size() const = 0;
    virtual bool frame_is_top_level() const = 0;
    virtual void resize_frame(Size size) = 0;
    // The font the program's tables draw and measure with, kept by the window that owns this one
    // (the main frame); none where nobody keeps one (the canvas's default).
    virtual const Font* table_font() const { return nullptr; }
};

// Shows the wait cursor for a scope.
class WaitCursor {
public:
    explicit WaitCursor(ViewHost& host) : host_(host) { host_.begin_wait_cursor(); }
    ~WaitCursor() { host_.end_wait_cursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ViewHost& host_;
};

} // namespace platform::ui
