/*
 * Joins the futures edition's dialogs to the shell through two factories placed in ProgramEdition.
 * One makes the host that answers questions from documents, the other makes the object that runs
 * program-wide commands. Both build their windows on the stack for a single modal run and read the
 * result before the window goes out of scope, turning a cancel into an empty date, an empty key or
 * false. Code settings, favourites and trading dates go through rule functions that receive the
 * window as a callback, so the surrounding logic stays apart from wx.
 */
#include "futures_dialogs.h"

#include "batch_dialogs.h"
#include "config_dialog_window.h"
#include "favourite_dialog_windows.h"
#include "open_dialog_window.h"
#include "option_sheet.h"
#include "rules/code_properties.h"
#include "rules/display_font_command.h"

#include "rules/program_dialogs.h"
#include "rules/shell_document_host.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"
#include "core/docs/kizami_optimizer.h"

#include <platform/ui/font_dialog.h>

#include <wx/app.h>
#include <wx/utils.h>

namespace morvid {

// A null profile is accepted: codes then gives an empty list and code_label formats with the empty
// tables, so dialogs still get callable services.
DialogServices FuturesDialogServices(PAppProfile* profile) {
    DialogServices services;
    services.profile = profile;
    services.load_string = LoadString;
    if (profile) services.code_tables = profile->code_tables();
    // Captures the tables alone and not services, because the local struct is gone once the
    // function has returned while this callback lives on in the result.
    services.codes = [tables = services.code_tables] {
        std::vector<std::int32_t> codes;
        if (tables)
            for (std::uint16_t code : tables->CollectCodes(CODE_KIND_CONTRACTS))
                codes.push_back(code);
        return codes;
    };
    services.code_label = [tables = services.code_tables](std::int32_t code) {
        return (tables ? *tables : CodeTables::Empty()).FormatOpenValueLabel(OpenValueCode(code), 0);
    };
    services.box_caption = PROFILE_APPLICATION;
    services.beep = [] { ::wxBell(); };
    return services;
}

namespace {

// May give null, before the application object exists or when it has no top window; wx accepts a
// null parent for a dialog.
wxWindow* MainWindow() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The questions of the documents asked in the program's dialogs.
class FuturesDocumentHost : public ShellDocumentHost {
public:
    using ShellDocumentHost::ShellDocumentHost;

    ledra::Date AskDate(ledra::Date first, ledra::Date last, ledra::Date proposed, const std::string& title) override {
        const DialogServices services = FuturesDialogServices(&profile());
        // AskTradingDate decides on the start date and caption of each question, so the window is
        // built anew inside the callback while services is shared by reference from this frame. An
        // empty date stands for a cancel.
        return AskTradingDate(
            services,
            [this, &services](ledra::Date start, const std::string& caption) {
                DaylyDialogWindow dialog(MainWindow(), services, start, caption, close_splash());
                return dialog.ShowModal() == wxID_OK ? dialog.rules().date() : ledra::Date();
            },
            first, last, proposed, title);
    }

    ledra::Date AskContractMonth(int code, ledra::Date preselected) override {
        DeliveryDialogWindow dialog(MainWindow(), FuturesDialogServices(&profile()), close_splash());
        return dialog.AskMonth(code, preselected);
    }

    std::unique_ptr<ProgressHost> MakeProgressHost() override { return std::make_unique<WxProgressHost>(MainWindow()); }

    bool OptimizerInfo(OptimizeOptions& options, int) override {
        OptimizeInfoDialog dialog(MainWindow(), FuturesDialogServices(&profile()), options);
        return dialog.ShowModal() == wxID_OK;
    }

    int CodeProperties(int code, PKizami& record) override {
        CodePropertiesRun run;
        run.dialog = [this, code, &record](bool& save) {
            // The optimizer has to be in place before ShowModal, since the user can only ask for
            // it while the dialog runs. save_flag is read afterwards, but still inside the
            // callback, because the rules die with the window.
            ConfigDialogWindow dialog(MainWindow(), FuturesDialogServices(&profile()), code, record);
            dialog.rules().optimizer = [this](std::int32_t optimized, PKizami& setting) {
                return OptimizeCodeKizami(*this, optimized, setting);
            };
            const int result = dialog.ShowModal();
            save = dialog.rules().save_flag();
            return result;
        };
        // The batch dialog opens once the code settings dialog has gone.
        run.post_command = [this](int command) { services().PostProgramCommand(command); };
        return EditCodePropertiesFor(profile(), code, record, run);
    }

private:
    // The callback looks up services() when it is called and holds only this, so a dialog given it
    // must not outlive the host.
    std::function<void()> close_splash() {
        return [this] { services().CloseSplash(); };
    }
};

class FuturesDialogs : public ProgramDialogs {
public:
    explicit FuturesDialogs(ShellServices& services) : services_(services) {}

    void EditCodeProperties() override {
        CodePropertiesRun run;
        // The save flag is left unnamed and unwritten here, unlike in
        // FuturesDocumentHost::CodeProperties, so it keeps whatever value the caller gave it.
        run.dialog = [this](bool&) {
            ConfigDialogWindow dialog(MainWindow(), FuturesDialogServices(&services_.Profile()));
            dialog.rules().optimizer = [this](std::int32_t code, PKizami& setting) {
                return OptimizeCodeKizami(services_.Host(), code, setting);
            };
            return dialog.ShowModal();
        };
        // The batch dialog opens once the code settings dialog has gone.
        run.post_command = [this](int command) { services_.PostProgramCommand(command); };
        // The qualifier is needed: inside the class the plain name finds this member function and
        // hides the free one. EditFavourites does the same.
        morvid::EditCodeProperties(services_.Profile(), run);
    }

    void EditFont() override { RunFontCommand(services_); }

    void EditOptions(int command) override {
        RunOptionsCommand(services_, FuturesDialogServices(&services_.Profile()), command);
    }

    void EditFavourites() override {
        morvid::EditFavourites(services_.Profile(), [this](std::vector<std::uint16_t>& favourites) {
            FavoriteDialogWindow dialog(MainWindow(), FuturesDialogServices(&services_.Profile()), favourites);
            return dialog.ShowModal() == wxID_OK;
        });
    }

    OpenKey ChooseFavourite() override {
        FavoriteExecDialogWindow dialog(MainWindow(), FuturesDialogServices(&services_.Profile()));
        const int code = dialog.Choose();
        // Choose gives 0 on a cancel, so only positive codes are turned into a key by the edition;
        // anything else becomes an empty OpenKey.
        return code > 0 ? services_.Edition().key_of_code(services_.Profile(), code) : OpenKey{};
    }

    int BatchDialog() override { return RunBatchDialog(MainWindow()); }

    OpenKey AskOpenValue() override {
        OpenDialogWindow dialog(MainWindow(), FuturesDialogServices(&services_.Profile()),
                                [this] { services_.CloseSplash(); });
        return dialog.ShowModal() == wxID_OK ? OpenKey{dialog.rules().value(), {}} : OpenKey{};
    }

private:
    ShellServices& services_;
};

} // namespace

// Takes the edition by value and replaces just the two factories, so its other settings pass
// through unchanged. The lambdas capture nothing and take the profile and services at each call.
ProgramEdition WithFuturesDialogs(ProgramEdition edition) {
    edition.make_host = [](PAppProfile& profile, ShellServices& services) -> std::unique_ptr<DocumentHost> {
        return std::make_unique<FuturesDocumentHost>(profile, services);
    };
    edition.make_dialogs = [](ShellServices& services) -> std::unique_ptr<ProgramDialogs> {
        return std::make_unique<FuturesDialogs>(services);
    };
    return edition;
}

} // namespace morvid
