#pragma once
// DualChartFrame: the window of the candle and the two-name spread charts: a price chart above,
// a lower chart below in a splitter, both panes over one period (CmdDisplayPeriod chooses it), one
// cursor day and one read-out, scrolled and printed together. The upper pane is the template's
// view; the frame makes the lower one on the same document.
#include "ui/child_frame.h"

#include <platform/settings_store.h>
#include <platform/ui/doc_view.h>

#include <wx/weakref.h>

#include <memory>

class wxSplitterWindow;

namespace corspr {

class DualPaneFrame;

class DualChartFrame : public CorsprMDIChildWnd {
public:
    // `profile`: where the period dialog keeps its settings.
    DualChartFrame(wxDocument* document, platform::ui::DocView& view, wxMDIParentFrame* parent, int resource,
                   DocumentCommandRunner runDocumentCommand, const platform::Profile& profile,
                   std::unique_ptr<platform::ui::View> lower);
    ~DualChartFrame() override;

    // The window the upper pane is made in.
    wxWindow* pane_parent() const;
    // Splits the panes once both windows exist; the upper pane takes 4/8 of the height.
    void split();
    // The lower pane's first update, after the upper pane's (which fixes the period).
    void initial_update_lower();

    // The idle prompt the main window's status bar shows again when a chart frame goes.
    static constexpr const char* IdlePrompt = "ﾍﾙﾌﾟを表示するには [F1] を押してください。";
    static constexpr const char* PeriodPrompt = "チャート上に表示する範囲を選択してください。";

private:
    void OnClose(wxCloseEvent& event);
    void OnPeriod();
    DualPaneFrame* panes() const;

    const platform::Profile& profile_;
    wxSplitterWindow* splitter_;
    wxWeakRef<platform::ui::DocView> lower_;
    int creationHeight_;
};

} // namespace corspr
