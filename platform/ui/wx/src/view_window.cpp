#include <platform/ui/command_menu.h>
#include <platform/ui/save_name.h>
#include <platform/ui/table_font_owner.h>
#include <platform/ui/view_printout.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/mdi.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace platform::ui {

ViewWindow::ViewWindow(wxWindow* parent, View& view, ViewDocument* document, wxWindowID id)
    // Made at the size it is going to fill: scroll bars shown in a window of the default size
    // (before its frame lays it out) would be given less than nothing (GTK-CRITICAL).
    : wxWindow(parent, id, wxDefaultPosition, filling_size(parent),
               wxWANTS_CHARS | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
      view_(&view) {
    // wx takes the size a window is made at for its least: this one may shrink with its frame.
    SetMinSize(wxDefaultSize);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    view.attach(this, document);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        if (!view_) return;
        if (GetFont().IsOk()) dc.SetFont(GetFont());
        wxRegion region = GetUpdateRegion();
        WxCanvas canvas(dc, &region);
        view_->OnDraw(canvas);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        wxSize size = GetClientSize();
        if (view_) view_->OnSize(size.x, size.y);
        event.Skip();
    });
    auto scroll = [this](int code) {
        return [this, code](wxScrollWinEvent& event) {
            if (!view_) return;
            ScrollBar bar = event.GetOrientation() == wxHORIZONTAL ? ScrollBar::Horizontal : ScrollBar::Vertical;
            int pos = event.GetPosition() + bars_[bar].min;
            if (bar == ScrollBar::Horizontal)
                view_->OnHScroll(code, pos);
            else
                view_->OnVScroll(code, pos);
        };
    };
    Bind(wxEVT_SCROLLWIN_LINEUP, scroll(SbLineUp));
    Bind(wxEVT_SCROLLWIN_LINEDOWN, scroll(SbLineDown));
    Bind(wxEVT_SCROLLWIN_PAGEUP, scroll(SbPageUp));
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, scroll(SbPageDown));
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, scroll(SbThumbTrack));
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, scroll(SbThumbPosition));
    Bind(wxEVT_SCROLLWIN_TOP, scroll(SbTop));
    Bind(wxEVT_SCROLLWIN_BOTTOM, scroll(SbBottom));
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        // Turned away from the user is a positive rotation.
        if (!view_ || !view_->OnMouseWheel(event.GetWheelRotation())) event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // A key with Shift, Ctrl or Alt that is a command's accelerator runs the command before
        // the view sees the key (Shift+Down in a chart is the next stock, not a scroll).
        if (event.HasAnyModifiers() && run_accelerator(*this, event)) return;
        if (!view_ || !view_->OnKeyDown(key_event(event))) event.Skip();
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        if (view_) view_->OnKeyUp(key_event(event));
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // A press takes the focus, so keys reach the view afterwards.
        SetFocus();
        if (view_) view_->OnLButtonDown(mouse_flags(event), {event.GetX(), event.GetY()});
        event.Skip();
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        if (view_) view_->OnLButtonDblClk(mouse_flags(event), {event.GetX(), event.GetY()});
        event.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        if (view_) view_->OnRButtonDown(mouse_flags(event), {event.GetX(), event.GetY()});
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        if (view_) view_->OnSetFocus();
    });
}

ViewWindow::~ViewWindow() {
    if (view_) view_->attach(nullptr, nullptr);
}

KeyEvent ViewWindow::key_event(const wxKeyEvent& event) {
    KeyEvent key;
    key.shift = event.ShiftDown();
    key.ctrl = event.ControlDown();
    int code = event.GetKeyCode();
    switch (code) {
    case WXK_TAB:
        key.key = VkTab;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        key.key = VkReturn;
        break;
    case WXK_SHIFT:
        key.key = VkShift;
        break;
    case WXK_CONTROL:
        key.key = VkControl;
        break;
    case WXK_ESCAPE:
        key.key = VkEscape;
        break;
    case WXK_BACK:
        key.key = VkBackspace;
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        key.key = VkPageUp;
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        key.key = VkPageDown;
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        key.key = VkEnd;
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        key.key = VkHome;
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        key.key = VkLeft;
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        key.key = VkUp;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        key.key = VkRight;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        key.key = VkDown;
        break;
    case WXK_INSERT:
        key.key = VkInsert;
        break;
    case WXK_DELETE:
        key.key = VkDelete;
        break;
    default:
        key.key = (code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code;
        break;
    }
    return key;
}

unsigned ViewWindow::mouse_flags(const wxMouseEvent& event) const {
    unsigned flags = 0;
    if (event.LeftIsDown() || event.LeftDown() || event.LeftDClick()) flags |= MkLButton;
    if (event.RightIsDown()) flags |= MkRButton;
    if (event.ShiftDown()) flags |= MkShift;
    if (event.ControlDown()) flags |= MkControl;
    return flags;
}

bool ViewWindow::run_command(int command) {
    if (!view_) return false;
    switch (command) {
    case kCommandFilePrint:
    case kCommandFilePrintDirect:
    case kCommandFilePrintPreview:
        if (!view_->OnPrintCommand()) return true;
        break;
    default:
        break;
    }
    switch (command) {
    case kCommandFilePrint:
        print_view(*this, true);
        return true;
    case kCommandFilePrintDirect:
        print_view(*this, false);
        return true;
    case kCommandFilePrintPreview:
        preview_view(*this);
        return true;
    default:
        return view_->OnCommand(command);
    }
}

Size ViewWindow::client_size() const {
    wxSize size = GetClientSize();
    return {size.x, size.y};
}

void ViewWindow::apply_bar(ScrollBar bar, bool redraw) {
    const Bar& b = bars_[bar];
    // wx counts units from 0 and moves the thumb up to range - page: the same as a range
    // min..max of max - min + 1 units.
    int range = b.max >= b.min ? b.max - b.min + 1 : 0;
    SetScrollbar(bar == ScrollBar::Horizontal ? wxHORIZONTAL : wxVERTICAL, b.pos - b.min, std::max(b.page, 0), range,
                 redraw);
}

void ViewWindow::set_scroll_range(ScrollBar bar, int min, int max, bool redraw) {
    bars_[bar].min = min;
    bars_[bar].max = max;
    apply_bar(bar, redraw);
}

void ViewWindow::set_scroll_page(ScrollBar bar, int page, bool redraw) {
    bars_[bar].page = page;
    apply_bar(bar, redraw);
}

void ViewWindow::set_scroll_pos(ScrollBar bar, int pos, bool redraw) {
    bars_[bar].pos = pos;
    apply_bar(bar, redraw);
}

void ViewWindow::scroll_window(int, int) {
    // GTK's ScrollWindow moves the whole client area and its children; the views repaint
    // everything and place their child controls themselves.
    Refresh(false);
}

int ViewWindow::scroll_bar_extent(ScrollBar bar) const {
    int extent = wxSystemSettings::GetMetric(bar == ScrollBar::Vertical ? wxSYS_VSCROLL_X : wxSYS_HSCROLL_Y, this);
    return extent > 0 ? extent : 16;
}

void ViewWindow::invalidate(std::optional<Rect> rect) {
    if (!rect) {
        Refresh(false);
        return;
    }
    if (rect->empty()) return;
    wxRect r(rect->left, rect->top, rect->width(), rect->height());
    RefreshRect(r, false);
}

void ViewWindow::update_window() {
    Update();
}

namespace {

// A canvas on the window outside painting: measuring only on GTK 3, which draws while painting.
class ClientCanvas : public WxCanvas {
public:
    explicit ClientCanvas(std::unique_ptr<wxClientDC> dc) : WxCanvas(*dc), dc_(std::move(dc)) {}

private:
    std::unique_ptr<wxClientDC> dc_;
};

} // namespace

std::unique_ptr<Canvas> ViewWindow::client_canvas() {
    auto dc = std::make_unique<wxClientDC>(this);
    if (GetFont().IsOk()) dc->SetFont(GetFont());
    return std::make_unique<ClientCanvas>(std::move(dc));
}

void ViewWindow::set_focus() {
    SetFocus();
}

bool ViewWindow::has_focus() const {
    wxWindow* focus = FindFocus();
    return focus && (focus == this || focus->GetParent() == this);
}

void ViewWindow::beep(unsigned) {
    wxBell();
}

void ViewWindow::begin_wait_cursor() {
    wxBeginBusyCursor();
}

void ViewWindow::end_wait_cursor() {
    wxEndBusyCursor();
}

bool ViewWindow::set_clipboard_text(const std::string& cp932) {
    if (!wxTheClipboard->Open()) return false;
    bool ok = wxTheClipboard->SetData(new wxTextDataObject(to_wx(cp932)));
    wxTheClipboard->Close();
    return ok;
}

wxSize mdi_page_size(wxMDIParentFrame* parent) {
    return filling_size(parent ? parent->GetClientWindow() : nullptr);
}

wxSize filling_size(wxWindow* parent) {
    return parent ? parent->GetClientSize() : wxDefaultSize;
}

std::optional<std::string> ask_save_path(wxWindow* parent, const SaveDialogRequest& request,
                                         const wxString& initial_name) {
    long style = wxFD_SAVE | (request.overwrite_prompt ? wxFD_OVERWRITE_PROMPT : 0);
    // The caller's name first (a document's own name), else the one the view proposes.
    const wxString name = initial_name.empty() ? to_wx(request.initial_name) : initial_name;
    wxFileDialog dialog(parent, to_wx("名前を付けて保存"), wxEmptyString, name,
                        to_wx(request.filter), style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    // Kept as a string of its own: the buffer of utf8_str() may point into it.
    wxString chosen = dialog.GetPath();
    return complete_save_name(
        chosen.utf8_string(), request.default_extension, request.overwrite_prompt, [](const std::string& name) {
            std::string text = from_wx(wxString::FromUTF8(name.c_str())) + " は既に存在します。\n上書きしますか?";
            return platform::message_box(text, "名前を付けて保存", MbButtons::YesNo, MbIcon::Warning) == MbAnswer::Yes;
        });
}

std::optional<std::string> ViewWindow::save_file_dialog(const SaveDialogRequest& request) {
    return ask_save_path(this, request);
}

MbAnswer ViewWindow::message_box(const std::string& text, const std::string& caption, MbButtons buttons, MbIcon icon) {
    std::string title = caption;
    if (title.empty() && wxTheApp) title = from_wx(wxTheApp->GetAppDisplayName());
    return platform::message_box(text, title, buttons, icon);
}

wxWindow* ViewWindow::frame() const {
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (w->IsTopLevel() || dynamic_cast<wxMDIChildFrame*>(w)) return w;
    return nullptr;
}

Size ViewWindow::frame_size() const {
    wxWindow* f = frame();
    if (!f) return client_size();
    wxSize size = f->GetSize();
    return {size.x, size.y};
}

bool ViewWindow::frame_is_top_level() const {
    wxWindow* f = frame();
    return f && f->IsTopLevel();
}

void ViewWindow::resize_frame(Size size) {
    wxWindow* f = frame();
    if (!f || !f->IsTopLevel()) return;
    wxSize old = f->GetSize();
    wxSize client = GetSize();
    f->SetSize(size.cx, size.cy);
    // The frame lays its child out when GTK confirms the size, later: the view window takes the
    // size it will get now, so the view's size rules see it at once.
    SetSize(client.x + size.cx - old.x, client.y + size.cy - old.y);
}

const Font* ViewWindow::table_font() const {
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* owner = dynamic_cast<const TableFontOwner*>(w)) return owner->table_font();
    // A window of its own (a top-level frame without a parent) still shows the program's font.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    auto* owner = dynamic_cast<const TableFontOwner*>(top);
    return owner ? owner->table_font() : nullptr;
}

} // namespace platform::ui
