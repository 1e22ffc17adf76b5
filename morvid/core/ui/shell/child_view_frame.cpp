/*
 * Answers a view's questions about the window around it by finding, at each call, the DocView of
 * its document that shows the view, and from that the child frame; no lookup is cached. When a
 * lookup fails, queries fall back to -1, an empty date, false or no file name, and status texts
 * and menus are dropped. For a context menu the document picks the commands, the view or else the
 * document says which are enabled, and the frame runs the chosen one.
 */
#include "child_view_frame.h"

#include "child_frame.h"
#include "morvid_doc_template.h"
#include "rules/save_as_text.h"
#include "shell_menus.h"

#include "core/ui/views/chart_window.h"
#include "core/ui/views/text_view.h"

#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>

#include <wx/app.h>
#include <wx/weakref.h>

namespace morvid {

platform::ui::DocView* ChildViewFrame::OwnView() const {
    // A document may have several windows (a code's daily sheet and its candle chart): each view
    // asks its own window, not the document's first.
    for (wxList::compatibility_iterator node = document_.GetViews().GetFirst(); node; node = node->GetNext()) {
        auto* shown = dynamic_cast<platform::ui::DocView*>(static_cast<wxView*>(node->GetData()));
        // Until SetView is called view_ is null, and the document's first DocView is taken.
        if (shown && (!view_ || &shown->view() == view_)) return shown;
    }
    return nullptr;
}

bool CommandEnabled(platform::ui::View& view, CBaseDocument& document, int command) {
    std::optional<bool> enabled;
    if (auto* text = dynamic_cast<CTextView*>(&view))
        enabled = text->CommandEnabled(command);
    else if (auto* chart = dynamic_cast<ChartWindow*>(&view))
        enabled = chart->CommandEnabled(command);
    // The argument of value_or is evaluated first, so the document is asked even when the view has
    // already answered.
    return enabled.value_or(document.IsCommandEnabled(command));
}

TextSink* ViewSink(platform::ui::View& view) {
    if (auto* text = dynamic_cast<CTextView*>(&view)) return &text->lines();
    return dynamic_cast<TextSink*>(&view);
}

CChildFrame* ChildViewFrame::Frame() const {
    platform::ui::DocView* view = OwnView();
    return view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr;
}

int ChildViewFrame::GetPeriod() const {
    const CChildFrame* frame = Frame();
    return frame ? frame->GetPeriod() : -1;
}

ledra::Date ChildViewFrame::GetStartDate() const {
    const CChildFrame* frame = Frame();
    return frame ? frame->GetStartDate() : ledra::Date();
}

bool ChildViewFrame::IsMaximized() const {
    const CChildFrame* frame = Frame();
    return frame && frame->IsMaximized();
}

void ChildViewFrame::SetStatusText(const std::string& text) {
    if (CChildFrame* frame = Frame()) frame->ShowStatus(text);
}

void ChildViewFrame::ShowContextMenu(int menu, platform::ui::Point point, const std::vector<int>& removal) {
    platform::ui::DocView* view = OwnView();
    CBaseDocument* engine = EngineOf(&document_);
    CChildFrame* frame = Frame();
    if (!view || !view->window() || !engine || !frame) return;
    const std::vector<int> commands =
        engine->ShowContextMenu(ViewSink(view->view()), context_menu_commands(edition_, menu), removal);
    if (commands.empty()) return;
    platform::ui::CommandMenu popup = make_context_menu(edition_, commands);
    for (int command : commands)
        if (command != 0) popup.enable(command, CommandEnabled(view->view(), *engine, command));
    const int chosen = platform::ui::popup_menu(view->window(), popup, wxPoint(point.x, point.y));
    // 0 stands for no choice here, and the loop above likewise skips 0 as an entry that is no
    // command.
    if (chosen == 0) return;
    // Run once the view's mouse message is over: the command may close the window.
    wxWeakRef<CChildFrame> target(frame);
    // The weak reference turns null if the frame is destroyed before this runs, and the command is
    // then dropped.
    wxTheApp->CallAfter([target, chosen] {
        if (target) target->RouteCommand(chosen);
    });
}

std::optional<std::string> ChildViewFrame::AskTextFileName(const std::string& name) {
    platform::ui::DocView* view = OwnView();
    if (!view || !view->window()) return std::nullopt;
    std::optional<std::string> chosen;
    // The callback only records the path and returns 1, so the caller does the writing; chosen
    // stays empty if it is not called.
    SaveViewAsText(*view->window(), name, edition_.load_string, [&chosen](const std::string& path) {
        chosen = path;
        return 1;
    });
    return chosen;
}

} // namespace morvid
