/*
 * Puts up the dialogs that the stock documents and the program-wide commands ask for.
 * WithStockDialogs plugs them in by setting two factories of an edition: one makes the host
 * through which documents ask their questions, the other the object that answers commands. Both
 * work on the shell's services, and the dialogs built here are local objects run modally, so an
 * answer has to be read before the function that made the dialog returns. Code settings go through
 * a CodePropertiesRun, which pairs a function that shows the dialog with one that posts a
 * follow-up command.
 */
#include "stock_dialogs.h"

#include "batch_dialogs.h"
#include "favourite_dialog_windows.h"
#include "open_dialog_window.h"
#include "option_sheet.h"
#include "rules/date_dialogs.h"
#include "rules/program_dialogs.h"
#include "stock_dialog_windows.h"
#include "stock_program.h"

#include "stock/data/stock_strings.h"
#include "stock/docs/stock_batch_docs.h"
#include "stock/settings/stock_profile.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace morvid::stock {

namespace {

wxWindow* MainWindow() {
    // Null while there is no application object or no top window; a dialog made then gets no
    // parent.
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

DialogServices WindowServices(PAppProfile* profile) {
    DialogServices services = StockDialogServices(profile);
    services.beep = [] { ::wxBell(); };
    return services;
}

// The returned function holds a reference to the host, so it must not be called once the host is
// gone.
StockConfigDialog::Optimizer CodeOptimizer(StockDocumentHost& host) {
    return [&host](const std::string& code, PKizami& setting) { return OptimizeCodeKizami(host, code, setting); };
}

// The documents' questions asked in the program's dialogs.
class StockDialogHost : public StockShellHost {
public:
    using StockShellHost::StockShellHost;

    // The date dialog opens on the latest trading day.
    ledra::Date AskDate(ledra::Date first, ledra::Date last, ledra::Date, const std::string& title) override {
        const DialogServices services = WindowServices(&profile());
        return AskTradingDate(
            services,
            [this, &services](ledra::Date start, const std::string& caption) {
                // The local services hides the member function of that name here, so the splash is
                // reached through this->services().
                DaylyDialogWindow dialog(MainWindow(), services, start, caption,
                                         [this] { this->services().CloseSplash(); });
                // Anything but OK gives a default-constructed Date in place of a chosen day.
                return dialog.ShowModal() == wxID_OK ? dialog.rules().date() : ledra::Date();
            },
            first, last, last, title);
    }

    std::unique_ptr<ProgressHost> MakeProgressHost() override { return std::make_unique<WxProgressHost>(MainWindow()); }

    bool OptimizerInfo(OptimizeOptions& options, int) override {
        OptimizeInfoDialog dialog(MainWindow(), WindowServices(&profile()), options);
        return dialog.ShowModal() == wxID_OK;
    }

    int CodeProperties(const std::string& code, PKizami& record) override {
        // The cast goes unchecked because the inherited constructor takes a StockProfile and
        // nothing wider.
        auto& stock = static_cast<StockProfile&>(profile());
        CodePropertiesRun run;
        run.dialog = [this, &stock, &code, &record](bool& save) {
            StockConfigWindow dialog(MainWindow(), WindowServices(&stock), stock, code, record);
            // Has to be set before ShowModal, which returns only after the dialog has closed.
            dialog.rules().optimizer = CodeOptimizer(*this);
            const int result = dialog.ShowModal();
            // Copied out while the dialog still exists, and whichever button ended it.
            save = dialog.rules().save_flag();
            return result;
        };
        // The batch dialog opens once the code settings dialog has gone.
        run.post_command = [this](int command) { services().PostProgramCommand(command); };
        return EditStockCodePropertiesFor(stock, code, record, run);
    }
};

class StockDialogs : public ProgramDialogs {
public:
    explicit StockDialogs(ShellServices& services) : services_(services) {}
    int BatchDialog() override { return RunBatchDialog(MainWindow()); }

    void EditOptions(int command) override {
        RunOptionsCommand(services_, WindowServices(&services_.Profile()), command);
    }

    OpenKey AskOpenValue() override {
        auto* stock = dynamic_cast<StockProfile*>(&services_.Profile());
        StockOpenWindow dialog(MainWindow(), WindowServices(&services_.Profile()), stock ? stock->CodeTable() : nullptr,
                               [this] { services_.CloseSplash(); });
        // A cancelled dialog gives the key {0, ""}, which the edition's opens_something turns down
        // because the code text is empty.
        return OpenKey{0, dialog.Ask()};
    }

    // The favourite is answered as its code text: letters stay ("A123"), an empty one opens
    // nothing.
    OpenKey ChooseFavourite() override {
        auto* stock = dynamic_cast<StockProfile*>(&services_.Profile());
        if (!stock) return {};
        StockFavouriteChoiceWindow dialog(MainWindow(), stock->CodeTable(), stock->Favourites());
        return OpenKey{0, dialog.Choose()};
    }

    void EditFont() override { RunFontCommand(services_); }

    void EditFavourites() override {
        auto* stock = dynamic_cast<StockProfile*>(&services_.Profile());
        if (!stock) return;
        // The code table is captured by value, so the function has its own handle on it while the
        // dialog runs.
        EditStockFavourites(*stock, [codes = stock->CodeTable()](std::vector<std::string>& favourites) {
            FavoriteDialogWindow dialog(
                MainWindow(),
                [&favourites, &codes](common::instrument::DialogControls& controls) {
                    return std::make_unique<StockFavouriteDialog>(controls, codes, favourites);
                },
                STOCK_FAVOURITES_NOTE);
            return dialog.ShowModal() == wxID_OK;
        });
    }

    void EditCodeProperties() override {
        auto* stock = dynamic_cast<StockProfile*>(&services_.Profile());
        auto* host = dynamic_cast<StockDocumentHost*>(&services_.Host());
        // Both are needed: the profile holds the settings to edit, and the host runs the
        // optimiser.
        if (!stock || !host) return;
        CodePropertiesRun run;
        // The all-codes form leaves the save flag as it was given, unlike the single-code form in
        // CodeProperties.
        run.dialog = [stock, host](bool&) {
            StockConfigWindow dialog(MainWindow(), WindowServices(stock), *stock);
            dialog.rules().optimizer = CodeOptimizer(*host);
            return dialog.ShowModal();
        };
        // The batch dialog opens once the code settings dialog has gone.
        run.post_command = [this](int command) { services_.PostProgramCommand(command); };
        EditStockCodeProperties(*stock, run);
    }

private:
    ShellServices& services_;
};

} // namespace

// The edition comes in by value, so the changes land in a copy and the constant one from
// StockProgram stays as it was.
ProgramEdition WithStockDialogs(ProgramEdition edition) {
    edition.make_host = [](PAppProfile& profile, ShellServices& services) -> std::unique_ptr<DocumentHost> {
        auto* stock = dynamic_cast<StockProfile*>(&profile);
        if (!stock) return nullptr;
        return std::make_unique<StockDialogHost>(*stock, services);
    };
    edition.make_dialogs = [](ShellServices& services) -> std::unique_ptr<ProgramDialogs> {
        return std::make_unique<StockDialogs>(services);
    };
    return edition;
}

} // namespace morvid::stock
