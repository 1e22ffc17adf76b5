#pragma once
// CMainFrame: the program's main window (resource 128): menu, toolbar, status bar with the lock
// key indicators, the table font, the font, help and printer commands, and the close that
// remembers the open ledger. Its children are tabs on GTK.
#include <platform/settings_store.h>
#include <platform/ui/canvas.h>
#include <platform/ui/font_description.h>
#include <platform/ui/html_help.h>
#include <platform/ui/table_font_owner.h>

#include <wx/docmdi.h>

#include <string>

namespace tallybook {

class CMainFrame : public wxDocMDIParentFrame, public platform::ui::TableFontOwner {
public:
    // The table font from the profile's "Font" values goes to every table.
    CMainFrame(wxDocManager* manager, const platform::Profile& profile);
    ~CMainFrame() override;

    const platform::ui::Font* table_font() const override { return &tableFont_; }

    const platform::ui::FontDescription& font_description() const { return font_; }

private:
    void CreateBars();
    void OnClose(wxCloseEvent& event);
    void OnFont();
    void OnHelp(unsigned command);
    void ShowLockKeys();

    platform::Profile profile_;
    platform::ui::FontDescription font_;
    platform::ui::Font tableFont_;
    bool fontChanged_ = false;
    platform::ui::HtmlHelp help_;
    std::string lockKeys_;
};

} // namespace tallybook
