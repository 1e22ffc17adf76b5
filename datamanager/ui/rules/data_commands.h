#pragma once
// The data commands of the main frame, over what they need of the windows: the dialogs, the
// file question and the progress dialog that runs an updater. Message boxes go through
// platform::message_box. Every command that changed the database ends with the host's
// data_changed, which the editors use to read again.
#include "rules/date_selection.h"
#include "rules/download_preference.h"
#include "rules/stock_info_edit.h"
#include "rules/trading_term.h"

#include <engine/background_progress_dialog.h>
#include <engine/command_ids.h>

#include <functional>
#include <memory>
#include <string>

namespace cordtmgr {

namespace commands = datamanager::commands;

class CommandHost {
public:
    virtual ~CommandHost() = default;
    // Each shows its modal dialog over the rules object; true on OK.
    virtual bool ask_date(DateSelection& dialog) = 0;
    virtual bool ask_term(TradingTerm& dialog) = 0;
    virtual bool ask_rename(StockInfoEdit& dialog) = 0;
    virtual bool ask_settings(DownloadPreference& dialog) = 0;
    // The file-open question of the text imports; empty when cancelled.
    virtual std::string ask_text_file() = 0;
    // Runs the updater `make` builds over the progress dialog's sink, modally.
    using MakeUpdater =
        std::function<std::unique_ptr<datamanager::BackgroundProgressDialog>(datamanager::ProgressSink&)>;
    virtual void run_update(const MakeUpdater& make) = 0;
    // The database changed: open windows read again.
    virtual void data_changed() = 0;
};

// What the date question of the one-day text import gave.
enum class ImportDay {
    cancelled,
    registered,  // a day the calendar holds
    to_register, // a new day, registered before the lines are read
};

class DataCommands {
public:
    explicit DataCommands(CommandHost& host) : host_(host) {}

    // The commands of the data menu (download, imports, days, instruments, settings).
    static bool is_data_command(int command);
    // Runs one of them; false for any other command.
    bool run(int command);

    void add_day();
    void purge_day();
    // One-day (false) or dated (true) text import.
    void import_text(bool dated);
    void download();
    // True when the settings were saved.
    bool settings();
    void register_instrument();
    void delete_instrument();
    void change_term();
    void rename();

    // The day of a one-day import, into `date` unless cancelled.
    [[nodiscard]] ImportDay ask_import_date(ledra::Date& date);

private:
    CommandHost& host_;
};

} // namespace cordtmgr
