#include "stock_dialogs.h"

#include "batch_dialogs.h"
#include "open_dialog_window.h"
#include "option_sheet.h"
#include "rules/date_dialogs.h"
#include "stand_in_dialogs.h"
#include "stock_program.h"

#include "morvid_app.h"
#include "stock/data/stock_strings.h"
#include "stock/settings/stock_profile.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace morvid::stock {

namespace {

wxWindow* MainWindow() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

DialogServices StockDialogServices(PAppProfile* profile) {
    DialogServices services;
    services.profile = profile;
    services.load_string = LoadStockString;
    services.box_caption = STOCK_PROFILE_APPLICATION;
    services.beep = [] { ::wxBell(); };
    return services;
}

// The documents' questions asked in the program's dialogs.
class StockDialogHost : public StockShellHost {
public:
    using StockShellHost::StockShellHost;

    // The date dialog opens on the latest trading day.
    ledra::Date AskDate(ledra::Date first, ledra::Date last, ledra::Date, const std::string& title) override {
        const DialogServices services = StockDialogServices(&profile());
        return AskTradingDate(
            services,
            [&services](ledra::Date start, const std::string& caption) {
                DaylyDialogWindow dialog(MainWindow(), services, start, caption,
                                         [] { CMorvidApp::get().CloseSplash(); });
                return dialog.ShowModal() == wxID_OK ? dialog.rules().date() : ledra::Date();
            },
            first, last, last, title);
    }

    std::unique_ptr<ProgressHost> MakeProgressHost() override { return std::make_unique<WxProgressHost>(MainWindow()); }

    bool OptimizerInfo(OptimizeOptions& options, int) override {
        OptimizeInfoDialog dialog(MainWindow(), StockDialogServices(&profile()), options);
        return dialog.ShowModal() == wxID_OK;
    }
};

class StockDialogs : public StandInDialogs {
public:
    StockDialogs() : StandInDialogs([]() -> wxWindow* { return MainWindow(); }) {}
    int BatchDialog() override { return RunBatchDialog(MainWindow()); }
};

} // namespace

ProgramEdition WithStockDialogs(ProgramEdition edition) {
    edition.make_host = [](PAppProfile& profile, ShellServices& services) -> std::unique_ptr<DocumentHost> {
        auto* stock = dynamic_cast<StockProfile*>(&profile);
        if (!stock) return nullptr;
        return std::make_unique<StockDialogHost>(*stock, services);
    };
    edition.make_dialogs = [](ShellServices&) -> std::unique_ptr<ProgramDialogs> {
        return std::make_unique<StockDialogs>();
    };
    return edition;
}

} // namespace morvid::stock
