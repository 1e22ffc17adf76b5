#pragma once
// CMainFrame: the spread program's main window (resource 2) with its menu, toolbar and one-pane
// status bar, the saved rectangle kept reachable on the screen, the one font of every table, chart
// and bar, and the help. Its children are tabs on GTK.
#include <platform/settings_store.h>
#include <platform/ui/canvas.h>
#include <platform/ui/font_description.h>
#include <platform/ui/frame_placement.h>
#include <platform/ui/html_help.h>
#include <platform/ui/table_font_owner.h>

#include <wx/docmdi.h>

#include <string>

namespace corspr {

class CMainFrame : public wxDocMDIParentFrame, public platform::ui::TableFontOwner {
public:
    CMainFrame(wxDocManager* manager, const platform::Profile& profile);
    ~CMainFrame() override;

    const platform::ui::Font* table_font() const override { return &viewFont_; }

    // The text of the status bar's pane, shown at once.
    void SetStatusText(const std::string& text);
    // Every view takes the application font up again; the bars show it.
    void ApplyFont();
    const platform::ui::FontDescription& font_description() const { return font_; }

private:
    void CreateBars();
    void OnClose(wxCloseEvent& event);
    void OnFont();
    void OnHelp(unsigned command);

    platform::Profile profile_;
    platform::ui::FontDescription font_;
    platform::ui::Font viewFont_;
    platform::ui::SavedFramePlacement placement_;
    platform::ui::HtmlHelp help_;
};

} // namespace corspr
