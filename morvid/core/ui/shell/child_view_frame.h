#pragma once
// ChildViewFrame: what a document window's view asks of the window around it (ViewFrame), served
// by the shell: the child frame's display period and start date, the main frame's status bar,
// the document's context menu, the save dialog of a text export and the edition's view rules.
// The wx document owns it, so it outlives the view; it finds the frame of the view it serves
// among the document's views.
#include "rules/program_edition.h"

#include "core/ui/views/view_frame.h"

#include <platform/ui/doc_view.h>

#include <wx/docview.h>

namespace morvid {

class CBaseDocument;
class CChildFrame;
class TextSink;

class ChildViewFrame : public ViewFrame {
public:
    ChildViewFrame(wxDocument& document, const ProgramEdition& edition) : document_(document), edition_(edition) {}

    int GetPeriod() const override;
    ledra::Date GetStartDate() const override;
    bool IsMaximized() const override;
    void SetStatusText(const std::string& text) override;
    void ShowContextMenu(int menu, platform::ui::Point point, const std::vector<int>& removal) override;
    std::optional<std::string> AskTextFileName(const std::string& name) override;
    const ViewEdition& Edition() const override { return edition_.views; }

    // The view this frame serves, once it is made.
    void SetView(const platform::ui::View* view) { view_ = view; }

private:
    CChildFrame* Frame() const;
    platform::ui::DocView* OwnView() const;

    wxDocument& document_;
    const ProgramEdition& edition_;
    const platform::ui::View* view_ = nullptr;
};

// The view's own say on a command, else the document's.
bool CommandEnabled(platform::ui::View& view, CBaseDocument& document, int command);

// The lines a document fills in a view (its text lines, or the view itself); none for a chart.
TextSink* ViewSink(platform::ui::View& view);

} // namespace morvid
