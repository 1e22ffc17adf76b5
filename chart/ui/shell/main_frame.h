#pragma once
// The program's main window: toolbar, one-pane status bar, the view font, its saved geometry,
// the font, close-all and help commands. Children are tabs on GTK.

#include <platform/settings_store.h>
#include <platform/ui/canvas.h>
#include <platform/ui/font_description.h>
#include <platform/ui/frame_placement.h>
#include <platform/ui/html_help.h>
#include <platform/ui/table_font_owner.h>

#include <wx/docmdi.h>

#include <functional>
#include <vector>

namespace chart {

class CMainFrame : public wxDocMDIParentFrame, public platform::ui::TableFontOwner {
public:
    // Takes the font (for every receiver) and the geometry from the profile.
    CMainFrame(wxDocManager* manager, const platform::Profile& profile);
    ~CMainFrame() override;

    // Sets the status pane's text and repaints it at once (CP932).
    void SetStatusText(const std::string& text);

    // The views' font goes to each receiver (the chart and profit-curve view families) when it
    // is registered and after every font change; null once the frame is gone. The tables find it
    // through their windows.
    using FontReceiver = std::function<void(const platform::ui::Font* font)>;
    static void add_font_receiver(FontReceiver receiver);
    const platform::ui::Font& view_font() const { return view_font_; }
    const platform::ui::Font* table_font() const override { return &view_font_; }
    const platform::ui::FontDescription& font_description() const { return font_; }

    // The command ids of the toolbar (0: a gap).
    static const std::vector<int>& toolbar_commands();

private:
    void create_bars();
    void on_close(wxCloseEvent& event);
    void on_font(wxCommandEvent&);
    void on_help(unsigned command, unsigned long data);
    void hand_font_out();

    platform::Profile profile_;
    platform::ui::FontDescription font_;
    platform::ui::Font view_font_;
    bool font_changed_ = false;
    platform::ui::SavedFramePlacement placement_;
    platform::ui::HtmlHelp help_;
};

} // namespace chart
