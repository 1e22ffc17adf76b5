#include "ui/tallybook_app.h"

#include "engine/ledger_messages.h"
#include "engine/ledger_profile.h"
#include "ui/child_frame.h"
#include "ui/filter_dlg.h"
#include "ui/main_frame.h"
#include "ui/regist_account.h"
#include "ui/tallybook_document.h"
#include "views/tallybook_view.h"

#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/recent_files.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <clocale>

namespace tallybook {

using platform::ui::to_wx;

namespace {

constexpr int kRecentFiles = 4;
constexpr int kAboutBox = 100;

// The ledger's dialogs over the main window.
class WxLedgerDialogs : public TallybookViewDialogs {
public:
    bool RunDealDialog(DealDialogValues& values) override {
        CRegistAccount dialog(wxTheApp->GetTopWindow(), values, LedgerProfile());
        return dialog.ShowModal() == wxID_OK;
    }
    bool RunFilterDialog(FilterDialogValues& values) override {
        CFilter dialog(wxTheApp->GetTopWindow(), LedgerProfile());
        if (dialog.ShowModal() != wxID_OK) return false;
        values = dialog.values();
        return true;
    }
};

// The table with the dialogs it opens; the dialogs come first, the table holds them.
struct LedgerDialogsPart {
    WxLedgerDialogs dialogs;
};

class LedgerTable : private LedgerDialogsPart, public TallybookView {
public:
    explicit LedgerTable(TallybookDocument& document) : TallybookView(document.ledger(), dialogs) {}
};

// One template, so every file opens as a ledger; new ledgers are "vu1", "vu2", ...
class TallybookDocManager : public wxDocManager {
public:
    wxDocTemplate* FindTemplateForPath(const wxString&) override {
        return GetTemplatesVector().empty() ? nullptr : GetTemplatesVector().front();
    }
    wxString MakeNewDocumentName() override { return "vu" + std::to_string(++untitled_); }

protected:
    wxFileHistory* OnCreateFileHistory() override { return new wxFileHistory(kRecentFiles, wxID_FILE1); }
    void OnMRUFileNotExist(unsigned n, const wxString& file) override {
        platform::message_box(
            platform::ui::framework_texts::file_not_found(platform::text::utf8_to_cp932(file.utf8_string())),
            kApplicationTitle, platform::MbButtons::Ok, platform::MbIcon::Warning);
        RemoveFileFromHistory(n);
    }

private:
    int untitled_ = 0;
};

void ShowAbout(wxWindow* parent) {
    wxDialog box(parent, platform::ui::wx_id(kAboutBox), to_wx("バージョン情報"));
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(new wxStaticText(&box, wxID_ANY, to_wx(std::string(kFrameCaption) + " Version " + TALLYBOOK_VERSION)), 0,
              wxALL, 12);
    body->Add(new wxButton(&box, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 12);
    box.SetSizerAndFit(body);
    box.ShowModal();
}

} // namespace

CTallybookApp::CTallybookApp(std::string startFile, std::unique_ptr<platform::InstanceLock> startLock)
    : App(kApplicationTitle), startFile_(std::move(startFile)), instance_(std::move(startLock)) {}

bool CTallybookApp::OnInit() {
    if (!App::OnInit()) return false;
    // Numbers are read and written in the C locale; the total line asks the user's locale itself.
    std::setlocale(LC_NUMERIC, "C");
    // Every box is captioned with the program's title, with the toolkit's beep after it.
    auto shown = platform::set_message_box_handler({});
    platform::set_message_box_handler([shown](const platform::MessageBoxRequest& request) {
        if (!request.caption.empty()) return shown(request);
        platform::MessageBoxRequest titled = request;
        titled.caption = kApplicationTitle;
        return shown(titled);
    });
    SetLedgerSound([](unsigned) { wxBell(); });

    manager_ = new TallybookDocManager;
    platform::ui::load_recent_files(*manager_->GetFileHistory(), profile());
    new platform::ui::ViewTemplate(
        manager_, to_wx("取引記録"), "*.lqp", "lqp", "Tallybook.Savedata", "vu", wxCLASSINFO(TallybookDocument),
        [](wxDocument& document) -> std::unique_ptr<platform::ui::View> {
            return std::make_unique<LedgerTable>(dynamic_cast<TallybookDocument&>(document));
        },
        [this](wxDocument& document, platform::ui::DocView& view) -> wxWindow* {
            return frame_ ? new CChildFrame(&document, view, frame_) : nullptr;
        });

    frame_ = new CMainFrame(manager_, profile());
    if (!frame_->GetToolBar() || !frame_->GetStatusBar()) {
        frame_->Destroy();
        return false;
    }
    SetTopWindow(frame_);
    frame_->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(frame_); }, wxID_ABOUT);
    platform::ui::forget_when_destroyed(frame_);

    // Only the first start answers a second one.
    if (instance_.holds_lock()) instance_.answer_raise(kInstanceName, kFrameCaption, [this] { return frame_; });

    frame_->DragAcceptFiles(true);
    frame_->Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        for (int i = 0; i < event.GetNumberOfFiles(); ++i)
            Open(event.GetFiles()[i].utf8_string());
    });

    // Shown before a ledger opens: a table laid out in a hidden frame meets a size smaller than
    // its scroll bars when the frame appears, which GTK refuses.
    frame_->Show();
    if (!startFile_.empty()) {
        if (!Open(startFile_)) {
            instance_.stop_answering();
            frame_->Destroy();
            return false;
        }
    } else {
        // The ledger open when the program was last closed; without one no ledger opens.
        std::string last = profile().get_string(kLastSelection, "PSaveFile");
        if (!last.empty()) Open(platform::text::cp932_to_utf8(last));
    }
    frame_->Update();
    // Keys reach the frame's accelerators through a focused window of its own.
    if (!frame_->GetActiveChild() && frame_->GetClientWindow()) frame_->GetClientWindow()->SetFocus();
    return true;
}

bool CTallybookApp::Open(const std::string& path) {
    return manager_ && manager_->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
}

int CTallybookApp::OnExit() {
    if (manager_) platform::ui::save_recent_files(*manager_->GetFileHistory(), profile());
    SetLedgerSound({});
    instance_.stop_answering();
    delete manager_;
    manager_ = nullptr;
    instance_.release();
    return App::OnExit();
}

} // namespace tallybook
