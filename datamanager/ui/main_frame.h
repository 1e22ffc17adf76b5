#pragma once
// The data manager's main window: the data commands on its own menu, text windows as children
// (tabs), the tool bar, the status bar and the view font. Every data command runs modally;
// while a run's worker is left over after a failed cancel, the data commands stay off.
#include "rules/data_commands.h"
#include "text_window.h"

#include <editors/price_documents.h>
#include <engine/users_updater.h>

#include <platform/handles.h>
#include <platform/program_link.h>
#include <platform/ui/canvas.h>
#include <platform/ui/font_description.h>
#include <platform/ui/html_help.h>
#include <platform/ui/table_font_owner.h>
#include <platform/ui/view.h>

#include <wx/font.h>
#include <wx/mdi.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace cordtmgr {

class CMainFrame : public wxMDIParentFrame,
                   public CommandHost,
                   public datamanager::PluginHost,
                   public platform::ui::TableFontOwner {
public:
    static constexpr const char* Caption = "Corﾃﾞｰﾀ管理";

    CMainFrame();
    ~CMainFrame() override;

    // The font of views, frame and tool bar, from the "Font" values.
    void apply_font();
    const platform::ui::Font* table_font() const override { return &grid_font_; }
    // A text window on a file (none: empty); `remember` puts the file first in the recent
    // files.
    TextEditor* open_text_window(const std::string& path, bool remember = true);

    // CommandHost.
    bool ask_date(DateSelection& dialog) override;
    bool ask_term(TradingTerm& dialog) override;
    bool ask_rename(StockInfoEdit& dialog) override;
    bool ask_settings(DownloadPreference& dialog) override;
    std::string ask_text_file() override;
    void run_update(const MakeUpdater& make) override;
    void data_changed() override;
    // What a window holding the database's data does after a command changed it; the window
    // forgets it before it goes.
    void on_data_changed(const void* window, std::function<void()> reread) { rereads_[window] = std::move(reread); }
    void forget_data_changed(const void* window) { rereads_.erase(window); }

    // The frame's handle (plug-ins get it as their owner window).
    platform::Handle handle() const { return handle_; }

    // Waits for a worker left over after a failed cancel.
    void wait_leftover_runs();
    bool download_enabled() const { return download_enabled_; }

private:
    // PluginHost: the run's dialog, the date question and calls on the UI thread.
    platform::Handle progress_window() override;
    std::optional<ledra::Date> ask_date(ledra::Date preset) override;
    void run_on_ui(std::function<void()> call) override;
    void run_plugin(int index);
    void plugin_settings(int index);
    void open_price_editor(int command);

    // The constructor's steps.
    void build_menus();
    void make_editor_templates();
    void build_bars();
    // Accelerators, and F1 before GTK's widgets take it.
    void bind_keys();
    void print_page_headers();
    // The placement saved on close: the window neither maximized nor iconised.
    void track_normal_placement();
    // A second start raises this window; a request to quit closes it.
    void open_link();

    void run_command(int command);
    void on_close(wxCloseEvent& event);
    void update_ui(wxUpdateUIEvent& event);
    bool runs_left_over();
    // Placement and the view font (main_frame_placement.cpp).
    void save_placement();
    void load_view_font();
    void choose_font();
    void close_all();
    // Asks about each changed text window in turn; false once one is to stay.
    bool text_windows_may_close();
    void about();
    void help(unsigned command, unsigned long data);
    // Every child window (text windows and price editors), and the text windows among them.
    std::vector<wxMDIChildFrame*> child_frames() const;
    std::vector<TextEditor*> text_windows() const;
    // A child window has gone: the frame takes the keys and repaints once the last has.
    void child_gone();
    // The four recent files of the file menus: an opened file goes first, one that would not
    // open goes (main_frame_recent_files.cpp).
    void load_recent();
    void remember_recent(const std::string& path, bool opened);
    void show_recent(wxMenuBar* bar);

    struct LeftOver {
        MakeUpdater make;
        std::shared_ptr<datamanager::ProgressSink> sink;
        std::unique_ptr<datamanager::BackgroundProgressDialog> run;
    };
    std::vector<LeftOver> leftovers_;
    std::vector<std::string> recent_;
    std::map<const void*, std::function<void()>> rereads_;
    DataCommands commands_;
    // Off while a price editor or a text window is open.
    bool download_enabled_ = true;
    // Children are tabs: the flag is kept as the profile has it.
    bool child_maximized_ = false;
    wxRect normal_rect_;
    platform::ui::FontDescription font_description_;
    platform::ui::Font grid_font_;
    wxFont font_;
    platform::ui::HtmlHelp help_;
    std::unique_ptr<platform::ProgramLink> link_;
    platform::Handle handle_ = 0;
    std::unique_ptr<wxDocManager> documents_;
    datamanager::PriceEditorTemplate* four_prices_ = nullptr;
    datamanager::PriceEditorTemplate* all_months_ = nullptr;
};

// The placement rule of a saved position: off the screen's far side, or wholly before its
// near side, becomes 0. Sizes are at most 32767.
int clip_position(int position, int size, int screen);

} // namespace cordtmgr
