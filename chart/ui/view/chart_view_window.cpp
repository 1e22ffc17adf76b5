/*
 * Ties a chart view to a wxWidgets window. Mouse, timer, cursor and context menu events are turned
 * into calls on the view, and the view's requests for repainting, mouse capture, a timer, status
 * text and menus come back here as wx calls. Status text is let through only while the chart's
 * document is in front or while show_read_out asks for it. A menu command the window does not run
 * itself is sent on to its parent.
 */
#include "view/chart_view_window.h"

#include "view/chart_pane_dlg.h"
#include "view/indicator_view.h"

#include <shell/chart_window_commands.h>
#include <shell/lumet_commands.h>
#include <shell/main_frame.h>

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/cursor.h>
#include <wx/docmdi.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

namespace chart {

ChartViewWindow::ChartViewWindow(wxWindow* parent, ChartView& view, ChartProfile* profile, ChartViewDocument* document,
                                 ChartTree* tree, platform::ui::ViewDocument* viewDocument)
    : ViewWindow(parent, view, viewDocument), chartView_(view), timer_(this, ChartView::AutoScrollTimer) {
    view.AttachChart(this, profile, document, tree);
    // The handlers ask view() first because chartView_ is a reference and cannot tell that there
    // is no view. The this-> is needed: the constructor's parameter of the same name would hide
    // the method.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (this->view()) chartView_.OnMouseMove(MouseFlags(event), {event.GetX(), event.GetY()});
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (this->view()) chartView_.OnLButtonUp(MouseFlags(event), {event.GetX(), event.GetY()});
        event.Skip();
    });
    // wxWidgets requires a window that captures the mouse to handle this event. The view ends its
    // drag here, as no button release may follow.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (this->view()) chartView_.OnCaptureLost();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (this->view()) chartView_.OnTimer(event.GetId());
    });
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
        if (!this->view()) return event.Skip();
        switch (chartView_.GetCursorShape()) {
        case ChartCursor::Crosshair:
            event.SetCursor(wxCursor(wxCURSOR_CROSS));
            break;
        case ChartCursor::SplitBar:
            event.SetCursor(wxCursor(wxCURSOR_SIZENS));
            break;
        case ChartCursor::Arrow:
            event.SetCursor(wxCursor(wxCURSOR_ARROW));
            break;
        default:
            // Leaves the choice of cursor to the default handling.
            event.Skip();
        }
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (!this->view()) return;
        // The position is in screen coordinates, or wxDefaultPosition when the menu was asked for
        // from the keyboard.
        const wxPoint at = event.GetPosition();
        if (at == wxDefaultPosition) {
            chartView_.OnContextMenu(std::nullopt);
        } else {
            const wxPoint client = ScreenToClient(at);
            chartView_.OnContextMenu(platform::ui::Point{client.x, client.y});
        }
    });
    // The main window hands its view font to every chart view, now and after each change.
    static const bool fontReceived = [] {
        // The static's initialiser runs once, so there is one receiver however many chart windows
        // are opened. It captures no window and can outlive them all.
        CMainFrame::add_font_receiver([](const platform::ui::Font* font) { ChartView::SetFont(font); });
        return true;
    }();
    (void)fontReceived;
}

void ChartViewWindow::invalidate(std::optional<platform::ui::Rect> rect, bool) {
    // The paint clears what it repaints: erasing adds nothing.
    ViewWindow::invalidate(rect);
}

// No pixels are moved: the whole rectangle is repainted from the view's current columns and
// offset, so the distance is not needed.
void ChartViewWindow::scroll_rect(int, int, const platform::ui::Rect& rect) {
    ViewWindow::invalidate(rect);
}

namespace {

// Starts with the window itself and goes up through its parents; null when none of them is an MDI
// child frame.
wxMDIChildFrame* ChildFrameOf(wxWindow* window) {
    for (; window; window = window->GetParent())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(window)) return frame;
    return nullptr;
}

// Null for a null frame as well, since the cast then gives null.
wxDocument* DocumentOf(wxMDIChildFrame* frame) {
    auto* documentFrame = dynamic_cast<wxDocMDIChildFrame*>(frame);
    return documentFrame ? documentFrame->GetDocument() : nullptr;
}

} // namespace

// True too when the active frame is another one showing the same document.
bool ChartViewWindow::DocumentInFront() const {
    wxMDIChildFrame* own = ChildFrameOf(const_cast<ChartViewWindow*>(this));
    if (!own) return true; // a window of its own
    wxMDIParentFrame* main = own->GetMDIParent();
    wxMDIChildFrame* front = main ? main->GetActiveChild() : nullptr;
    if (front == own) return true;
    wxDocument* document = DocumentOf(own);
    // The document must not be null, or two frames without one would count as showing the same.
    return front && document && DocumentOf(front) == document;
}

// Sends the cursor's values to the status bar even when another document is in front.
// set_status_text runs inside UpdateStatusText and reports back through readOutShown_; with no
// panes it is not called and the result is false.
bool ChartViewWindow::show_read_out() {
    if (!view()) return false;
    showingReadOut_ = true;
    readOutShown_ = false;
    chartView_.UpdateStatusText();
    showingReadOut_ = false;
    return readOutShown_;
}

void ChartViewWindow::set_status_text(const std::string& text) {
    if (!showingReadOut_ && !DocumentInFront()) return;
    readOutShown_ = true;
    // A sink, when set, takes the text in place of the status bar.
    if (statusSink_) {
        statusSink_(text);
        return;
    }
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    // A child frame's top level is the main window on GTK's tabs; its status bar shows the text.
    if (frame && frame->GetStatusBar()) {
        frame->SetStatusText(platform::ui::to_wx(text));
        // GTK repaints the bar with its next frame, right after this event. It is not forced at
        // once: a paint forced while a new chart's tab waits for its place draws the tab with none
        // (Gtk-WARNING).
    }
}

bool ChartViewWindow::edit_pane_scale(ChartPane& pane, PaneScaleForm& form) {
    ChartPaneDlg dialog(this, pane, form);
    return dialog.ShowModal() == wxID_OK;
}

unsigned ChartViewWindow::MouseFlags(const wxMouseEvent& event) const {
    unsigned flags = 0;
    if (event.LeftIsDown()) flags |= platform::ui::MkLButton;
    if (event.ShiftDown()) flags |= platform::ui::MkShift;
    if (event.ControlDown()) flags |= platform::ui::MkControl;
    return flags;
}

void ChartViewWindow::capture_mouse() {
    // wxWidgets asserts when a window captures the mouse twice, or releases a capture it does not
    // hold; the tests here and in release_mouse prevent both.
    if (!HasCapture()) CaptureMouse();
}

void ChartViewWindow::release_mouse() {
    if (HasCapture()) ReleaseMouse();
}

// There is a single timer, so the id is not used. It repeats until stopped, and starting it while
// it runs begins the interval afresh.
void ChartViewWindow::set_timer(int, int milliseconds) {
    timer_.Start(milliseconds);
}

void ChartViewWindow::kill_timer(int) {
    timer_.Stop();
}

void ChartViewWindow::activate_tree() {
    if (treeActivator_) treeActivator_();
}

platform::ui::CommandMenu ChartViewWindow::ContextMenu(const ChartView& view) {
    using platform::ui::to_wx;
    platform::ui::CommandMenu menu;
    menu.append(kCommandPrint, to_wx("印刷(&P)..."));
    menu.append(kCommandPrintPreview, to_wx("印刷プレビュー(&V)"));
    menu.append(IdReplaceStock, to_wx("銘柄置換(&E)...\tCtrl+H"));
    menu.append(IdNextStock, to_wx("次の銘柄(&X)\tShift+Down"));
    menu.append(IdPreviousStock, to_wx("前の銘柄(&R)\tShift+Up"));
    platform::ui::CommandMenu steps;
    steps.append(IdStepDaily, to_wx("日足へ(&D)"));
    steps.append(IdStepWeekly, to_wx("週足へ(&W)"));
    steps.append(IdStepMonthly, to_wx("月足へ(&M)"));
    steps.append(IdStepYearly, to_wx("年足へ(&A)"));
    menu.append_submenu(to_wx("時間枠変更(&T)"), std::move(steps));
    menu.append_separator();
    for (int id : IndicatorView::LineCommands) {
        // These two modes carry a check mark showing their state; the other line commands are
        // plain items. Each of them is enabled or greyed as the view answers.
        if (id == IndicatorView::RangeMode || id == IndicatorView::LineMode)
            menu.append_check(id, to_wx(IndicatorView::CommandText(id)), view.IsCommandChecked(id));
        else
            menu.append(id, to_wx(IndicatorView::CommandText(id)));
        menu.enable(id, view.IsCommandEnabled(id));
    }
    return menu;
}

void ChartViewWindow::popup_context_menu(platform::ui::Point client) {
    platform::ui::CommandMenu menu = ContextMenu(chartView_);
    const int command = platform::ui::popup_menu(this, menu, wxPoint(client.x, client.y));
    // Zero means the menu was closed without a choice. The window tries a chosen command itself
    // before passing it on.
    if (command == 0 || run_command(command)) return;
    // The frame's and the application's commands go up the window chain.
    wxCommandEvent event(wxEVT_MENU, platform::ui::wx_id(command));
    event.SetEventObject(this);
    // Sent from the parent because this window has already declined the command; as a command
    // event it goes on upward until a handler takes it.
    if (wxWindow* parent = GetParent()) parent->ProcessWindowEvent(event);
}

} // namespace chart
