#include "uninstall_dlg.h"

#include "uninstall_strings.h"

#include <platform/message_box.h>
#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <algorithm>

namespace coruinst {

namespace {

constexpr int kStatusText = 1000;
constexpr int kTextWidth = 400;

constexpr int kItemsLeft = 1001;
constexpr int kItemsLeftHeight = 140;

// Hands the run's statuses and the names of what stays to the dialog on the UI thread (the dialog
// outlives the run: it cannot close while the run goes on); the names go to standard error too.
class DialogSink : public StderrSink {
public:
    explicit DialogSink(CUninstallDlg* dialog) : dialog_(dialog) {}
    void status(int status) override {
        dialog_->CallAfter([dialog = dialog_, status] { dialog->show_status(status); });
    }
    void problem(const std::string& text) override {
        StderrSink::problem(text);
        dialog_->CallAfter([dialog = dialog_, text] { dialog->add_item_left(text); });
    }
    void kept(const std::string& text) override {
        StderrSink::kept(text);
        dialog_->CallAfter([dialog = dialog_, text] { dialog->add_item_left(text); });
    }

private:
    CUninstallDlg* dialog_;
};

} // namespace

CUninstallDlg::CUninstallDlg(Places places, InstallRecord record, std::function<void(int)> done)
    : wxDialog(nullptr, wxID_ANY, platform::ui::to_wx(kCaption)), places_(std::move(places)),
      record_(std::move(record)), done_(std::move(done)) {
    wxIcon icon = platform::ui::make_icon(wxColour(0x80, 0x20, 0x20), "U");
    SetIcon(icon);
    auto* top = new wxBoxSizer(wxVERTICAL);
    text_ = new wxStaticText(this, platform::ui::wx_id(kStatusText), wxString(), wxDefaultPosition,
                             wxSize(kTextWidth, -1));
    top->Add(text_, 1, wxALL | wxEXPAND, 12);
    // What stays, one item a line, a long line wrapped wherever it must (a path has no blanks to
    // break at), scrolled down when long; hidden until the run has ended.
    items_left_ = new wxTextCtrl(this, platform::ui::wx_id(kItemsLeft), wxString(), wxDefaultPosition,
                                 wxSize(kTextWidth, kItemsLeftHeight), wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
    items_left_->Hide();
    top->Add(items_left_, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    ok_ = new wxButton(this, platform::ui::wx_id(1), "OK");
    cancel_ = new wxButton(this, platform::ui::wx_id(2), platform::ui::to_wx(kCancelLabel));
    buttons->Add(ok_, 0, wxALL, 4);
    buttons->Add(cancel_, 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 8);
    ok_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_ok(); });
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_cancel(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The close button is Cancel; while the run goes on it does nothing.
        if (status_ >= 1 && status_ <= 5 && event.CanVeto()) {
            event.Veto();
            return;
        }
        on_cancel();
    });
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);
    // The text keeps room for the longest status, so the dialog keeps its size during the run.
    wxSize room(kTextWidth, 0);
    for (int status = 7; status >= 0; --status) {
        show_status(status);
        room.y = std::max(room.y, text_->GetBestSize().y);
    }
    text_->SetMinSize(room);
    SetSizerAndFit(top);
    ok_->SetDefault();
    ok_->SetFocus();
    Centre();
}

CUninstallDlg::~CUninstallDlg() {
    if (worker_.joinable()) worker_.join();
}

void CUninstallDlg::show_status(int status) {
    status_ = status;
    text_->SetLabel(platform::ui::wrap_text(text_, platform::ui::to_wx(uninstall_string(kStatusStringBase + status)),
                                            kTextWidth));
    const bool running = status >= 1 && status <= 5;
    ok_->Enable(!running);
    cancel_->Enable(!running);
    if (status >= 6 && worker_.joinable()) worker_.join();
    if (status >= 6 && GetSizer() && !lines_left_.empty()) {
        wxString lines;
        for (const std::string& line : lines_left_)
            lines += (lines.empty() ? "" : "\n") + platform::ui::to_wx(line);
        items_left_->ChangeValue(lines);
        items_left_->Show();
        GetSizer()->SetSizeHints(this);
    }
    if (GetSizer()) Layout();
}

void CUninstallDlg::add_item_left(const std::string& text) {
    lines_left_.push_back(text);
}

void CUninstallDlg::on_ok() {
    if (status_ == 0) {
        auto answer = platform::message_box(uninstall_string(kConfirm), kAppTitle, platform::MbButtons::YesNo,
                                            platform::MbIcon::Error, 1);
        if (answer != platform::MbAnswer::Yes) return;
        show_status(1);
        worker_ = std::thread([this] {
            DialogSink sink(this);
            run_uninstall(places_, record_, sink);
        });
    } else if (status_ >= 6) {
        // The uninstaller itself goes last, when it is still there.
        if (access(places_.own_program.c_str(), F_OK) == 0) unlink(places_.own_program.c_str());
        finish(status_ == 6 ? kExitDone : kExitItemsLeft);
    }
}

void CUninstallDlg::on_cancel() {
    if (status_ == 0) {
        platform::message_box(uninstall_string(kCancelled), kAppTitle, platform::MbButtons::Ok,
                              platform::MbIcon::Information);
        finish(kExitCancelled);
    } else if (status_ >= 6) {
        finish(status_ == 6 ? kExitDone : kExitItemsLeft);
    }
}

void CUninstallDlg::finish(int exit_code) {
    if (done_) done_(exit_code);
    done_ = nullptr;
    Destroy();
}

} // namespace coruinst
