#pragma once
// ProgramEdition: what makes one edition of the position-method program (the futures edition
// `morvidf`, the stock edition `morvids`) on the shell both share: its texts, its document
// templates and how a document is opened for its key, its favourites and the keys of the
// program-wide commands. The shell holds no edition's rule of its own.
#include "core/data/app_profile.h"
#include "core/docs/base_document.h"
#include "core/ui/views/view_frame.h"
#include "zoom_rules.h"

#include <platform/ui/view.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvid {

class ProgramDialogs;
class ShellServices;

// What a document is opened for: an open value (the futures edition) or a code text (the stock
// edition); each edition reads its own half.
struct OpenKey {
    std::int32_t value = 0;
    std::string code;
    bool operator==(const OpenKey&) const = default;
};

// One document template.
struct TemplateSpec {
    int resource = 0; // the template's menu and icon
    int kind = 0;     // the document kind its documents get
    // Whether its windows' menus list the display-period and related-window commands: the windows
    // of one code's documents (each document disables those it does not serve; the signal list
    // follows its chart's period and brings the chart forward).
    bool window_commands = false;
    std::function<std::unique_ptr<CBaseDocument>(DocumentHost& host)> document;
    // The window's view over its document, asking its child frame through `frame`.
    std::function<std::unique_ptr<platform::ui::View>(CBaseDocument& document, ViewFrame& frame)> view;
    // An open document of the same kind and key gets a new window of this template instead of a
    // new document (the daily sheet and the candle chart of one code share their document).
    bool reuse_document = false;
};

// One favourite as the favourites menu lists and opens it.
struct FavouriteItem {
    std::string label;
    OpenKey key;
};

struct ProgramEdition {
    // The application's title: the profile's key ("Software\Corvane\<title>") and the caption
    // of its boxes.
    std::string title;
    // The main window's caption, also the title the program is found by (the launcher raises a
    // running copy by it).
    std::string caption;
    // The single-instance name.
    std::string instance_name;
    // The about box.
    std::string about_caption;
    std::string about_product;
    std::string version;
    // Whether codes have contract months: the window menu then offers the sheet of all months.
    bool contract_months = true;
    // The display-period commands of the windows' view and context menus, in their order.
    std::vector<PeriodCommand> period_commands =
        std::vector<PeriodCommand>(std::begin(FUTURES_PERIOD_COMMANDS), std::end(FUTURES_PERIOD_COMMANDS));
    // The display-period dialog: its layout, and the calendar it counts a document's window in
    // (none: the database's trading days).
    ZoomLayout zoom_layout;
    std::function<std::unique_ptr<TradingCalendar>(CBaseDocument& document)> period_calendar;
    // The book of the help on the method (in the programs' folder) and its command.
    std::string method_help_book;
    int method_help_command = 0;

    // The splash: its display time, and whether it shows once the main window is shown and
    // start-up waits for it to close (otherwise it shows first, beside the start-up).
    int splash_ms = 3000;
    bool splash_waits = false;

    // The edition's string resources (empty when there is none).
    std::function<std::string_view(int id)> load_string;
    // What the edition's views do differently.
    ViewEdition views = FuturesEdition();
    // The templates in their order.
    std::vector<TemplateSpec> templates;
    // The tool bar's buttons in order: 0 a separator; the first button holds the action bar.
    std::vector<int> tool_bar;

    // The settings object, made at start-up with the hooks of the program's views and dialogs.
    std::function<std::unique_ptr<PAppProfile>()> make_profile;
    // The document host the documents reach the program through.
    std::function<std::unique_ptr<DocumentHost>(PAppProfile& profile, ShellServices& services)> make_host;
    // The dialogs of the program-wide commands; every edition has its own.
    std::function<std::unique_ptr<ProgramDialogs>(ShellServices& services)> make_dialogs;
    // Runs once the settings object exists (the chart views take its display font).
    std::function<void(PAppProfile& profile)> profile_ready;
    // Opens a new document for its key: 1, or 0 when it did not open (it said why itself).
    std::function<int(CBaseDocument& document, const OpenKey& key, PContext* context)> open;
    // What the batch dialog's answer runs (none: the shared rule of its templates 6 and 7).
    std::function<void(DocumentHost& host, int result)> run_batch;
    // Whether an open document is the one of the key (its kind is compared apart).
    std::function<bool(const CBaseDocument& document, const OpenKey& key)> has_key;
    // Whether the open dialog's answer names something to open.
    std::function<bool(const OpenKey& key)> opens_something;
    // The favourites in order.
    std::function<std::vector<FavouriteItem>(PAppProfile& profile)> favourites;
    // The key of a code the favourite choice dialog answers.
    std::function<OpenKey(PAppProfile& profile, int code)> key_of_code;
    // The daily lists of all codes and of the favourites (template 4).
    OpenKey all_codes_key;
    OpenKey favourite_codes_key;

    // The kind of a template's documents; none for an index outside the table.
    std::optional<int> TemplateKind(int index) const {
        if (index < 0 || index >= static_cast<int>(templates.size())) return std::nullopt;
        return templates[static_cast<std::size_t>(index)].kind;
    }
    bool IsPeriodCommand(int id) const {
        for (const PeriodCommand& period : period_commands)
            if (period.id == id) return true;
        return false;
    }
    std::string String(int id) const { return load_string ? std::string(load_string(id)) : std::string(); }
};

} // namespace morvid
