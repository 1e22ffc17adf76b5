#pragma once
// The window of a View: a plain scrolled wx window (wxWANTS_CHARS, both scroll bars) that
// implements ViewHost and hands its messages to the view. Its frame is the nearest MDI child
// (a tab on GTK, never resized by its view) or top-level window above it.
#include <platform/ui/framework_commands.h>
#include <platform/ui/view.h>

#include <wx/window.h>

#include <map>
#include <optional>
#include <string>

class wxMDIChildFrame;
class wxMDIParentFrame;

namespace platform::ui {

// Every view window serves the framework's print, direct print and print preview itself
// (platform/ui/framework_commands.h).

class ViewWindow : public wxWindow, public ViewHost {
public:
    // The view must outlive the window or be detached from it (`detach`) first.
    ViewWindow(wxWindow* parent, View& view, ViewDocument* document = nullptr, wxWindowID id = wxID_ANY);
    ~ViewWindow() override;

    View* view() const { return view_; }
    void detach() { view_ = nullptr; }
    // Runs a command by its own number (never a toolkit id): printing here, the rest by the
    // view. False when nobody handles it.
    bool run_command(int command);
    // The title of print jobs and the preview.
    void set_print_title(const wxString& title) { print_title_ = title; }
    const wxString& print_title() const { return print_title_; }

    // ViewHost
    Size client_size() const override;
    void set_scroll_range(ScrollBar bar, int min, int max, bool redraw) override;
    void set_scroll_page(ScrollBar bar, int page, bool redraw) override;
    void set_scroll_pos(ScrollBar bar, int pos, bool redraw) override;
    void scroll_window(int dx, int dy) override;
    int scroll_bar_extent(ScrollBar bar) const override;
    void invalidate(std::optional<Rect> rect) override;
    void update_window() override;
    std::unique_ptr<Canvas> client_canvas() override;
    void set_focus() override;
    bool has_focus() const override;
    void beep(unsigned type) override;
    void begin_wait_cursor() override;
    void end_wait_cursor() override;
    bool set_clipboard_text(const std::string& cp932) override;
    std::optional<std::string> save_file_dialog(const SaveDialogRequest& request) override;
    MbAnswer message_box(const std::string& text, const std::string& caption, MbButtons buttons, MbIcon icon) override;
    Size frame_size() const override;
    bool frame_is_top_level() const override;
    void resize_frame(Size size) override;
    // The nearest TableFontOwner among the window's parents, else the application's top window.
    const Font* table_font() const override;

    // The key of a wx key event as the views see it.
    static KeyEvent key_event(const wxKeyEvent& event);

private:
    struct Bar {
        int min = 0, max = 0, page = 0, pos = 0;
    };
    void apply_bar(ScrollBar bar, bool redraw);
    wxWindow* frame() const;
    unsigned mouse_flags(const wxMouseEvent& event) const;

    View* view_;
    std::map<ScrollBar, Bar> bars_;
    wxString print_title_;
};

// The size a document window of an MDI main window is made at: the main window's client area.
// Made that large, what it holds is laid out at its size from the start, never at the default
// few pixels, where GTK would lay scroll bars out smaller than themselves.
wxSize mdi_page_size(wxMDIParentFrame* parent);
// The size a window that fills its parent (a splitter, a view) is made at, for the same reason:
// the parent's client area. wx takes that size for the window's least: a window that is to shrink
// with its frame is given SetMinSize(wxDefaultSize) after it is made.
wxSize filling_size(wxWindow* parent);

// The save dialog ("名前を付けて保存"): the chosen path (UTF-8), completed by the default
// extension and asked about again when that names an existing file; nothing when cancelled.
std::optional<std::string> ask_save_path(wxWindow* parent, const SaveDialogRequest& request,
                                         const wxString& initial_name = wxString());

} // namespace platform::ui
