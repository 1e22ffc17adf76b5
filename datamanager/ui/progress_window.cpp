/*
 * Turns each report of an update run into a job queued for the UI thread, where it changes the
 * dialog's controls. ShowModal attaches the dialog to the poster, starts the run and enters the
 * modal loop, which then works through the queued jobs. The run's last report, on_finished, is
 * what allows the dialog to end; an earlier request to end is stored and turned into a cancel. The
 * flags finished_, cancelling_ and busy_ decide which reports and clicks still have an effect.
 */
#include "progress_window.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/html_help.h>
#include <platform/ui/app.h>
#include <platform/ui/window_handle.h>

#include <engine/command_ids.h>
#include <engine/users_updater.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace cordtmgr {

using platform::ui::to_wx;
using platform::ui::wx_id;

void ProgressPoster::attach(ProgressDialog* dialog) {
    std::lock_guard<std::mutex> lock(mutex_);
    dialog_ = dialog;
}

// The job holds a shared pointer to the poster, so the poster outlives the queue even when its
// other owners are gone; it must therefore be owned by a shared_ptr. The dialog is looked up when
// the job runs, not when it is queued, so a job left over from a closed dialog does nothing.
void ProgressPoster::post(std::function<void(ProgressDialog&)> job) {
    if (!wxTheApp) return;
    std::shared_ptr<ProgressPoster> self = shared_from_this();
    wxTheApp->CallAfter([self, job = std::move(job)] {
        ProgressDialog* dialog;
        {
            // The lock covers only the copy of the pointer. Held during the job, it would deadlock
            // as soon as the job led to attach, since the mutex is not recursive.
            std::lock_guard<std::mutex> lock(self->mutex_);
            dialog = self->dialog_;
        }
        if (dialog) job(*dialog);
    });
}

void ProgressPoster::show_status(const std::string& text) {
    post([text](ProgressDialog& d) { d.set_status(text); });
}

void ProgressPoster::show_percent(int percent) {
    post([percent](ProgressDialog& d) { d.set_percent(percent); });
}

void ProgressPoster::enable_cancel(bool enabled) {
    post([enabled](ProgressDialog& d) { d.set_cancel_enabled(enabled); });
}

void ProgressPoster::finished() {
    post([](ProgressDialog& d) { d.on_finished(); });
}

ProgressDialog::ProgressDialog(wxWindow* parent, std::shared_ptr<ProgressPoster> poster,
                               datamanager::BackgroundProgressDialog& run)
    : wxDialog(parent, wxID_ANY, to_wx("ﾃﾞｰﾀ更新")), poster_(std::move(poster)), run_(run) {
    status_ = new wxStaticText(this, wx_id(run_ids::Status), to_wx("更新中..."), wxDefaultPosition, wxSize(360, -1),
                               wxST_NO_AUTORESIZE);
    bar_ = new wxGauge(this, wx_id(run_ids::Bar), 100, wxDefaultPosition, wxSize(300, -1));
    percent_ = new wxStaticText(this, wx_id(run_ids::Percent), "0%", wxDefaultPosition, wxSize(48, -1),
                                wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    close_ = new wxButton(this, wx_id(IdOk), to_wx("閉じる"));
    results_ = new wxButton(this, wx_id(ShowResults), to_wx("結果表示(&S)"));
    cancel_ = new wxButton(this, wx_id(IdCancel), to_wx("ｷｬﾝｾﾙ"));
    auto* help = new wxButton(this, wx_id(IdHelp), to_wx("ﾍﾙﾌﾟ(&H)"));
    close_->Disable();
    results_->Disable();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(status_, 0, wxEXPAND | wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(bar_, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(percent_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* b : {close_, results_, cancel_, help})
        buttons->Add(b, 0, wxLEFT, 6);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    // Without an escape or affirmative id wxDialog does not press a button by itself for Esc or
    // the close box; the handlers below decide instead.
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);

    close_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (finished_) wxDialog::EndModal(wxID_OK);
    });
    results_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (finished_) wxDialog::EndModal(ShowResults);
    });
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancel(); });
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        platform::ui::HtmlHelp().request(platform::ui::HelpContext, datamanager::help_topics::UpdateRun);
    });
    // Esc and the close box cancel a run; once it is over only the two buttons close.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            if (!finished_) cancel();
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) event.Veto();
        if (!finished_) cancel();
    });
    // A plug-in's progress: the percent in wParam; nothing once the dialog is closing.
    handle_ = platform::ui::attach_window_handle(this, [this](unsigned message, std::uintptr_t wparam, std::intptr_t) {
        if (message == datamanager::plugin_progress_message && !finished_ && !cancelling_)
            datamanager::show_plugin_progress(run_, wparam);
    });
    showing_.store(handle_);
}

// Detaching comes first so that jobs still queued find no dialog. The join then waits for
// run_.cancel() to return, as its thread uses this object, and a std::thread destroyed while
// joinable ends the program.
ProgressDialog::~ProgressDialog() {
    showing_.store(0);
    poster_->attach(nullptr);
    if (canceller_.joinable()) canceller_.join();
    if (busy_) wxEndBusyCursor();
}

// The dialog is attached before the run starts, so that even the first report finds it.
int ProgressDialog::ShowModal() {
    poster_->attach(this);
    run_.start();
    return wxDialog::ShowModal();
}

// The code is kept even when cancel() can do nothing because Cancel is disabled; on_finished
// closes the dialog with it later.
void ProgressDialog::EndModal(int code) {
    if (finished_) {
        wxDialog::EndModal(code);
        return;
    }
    end_code_ = code;
    cancel();
}

void ProgressDialog::set_status(const std::string& text) {
    // A long line (an error with its reason) is shown whole, in as many lines as it takes: the
    // dialog grows downwards, its width kept.
    const int width = status_->GetSize().x;
    const wxString wrapped = platform::ui::wrap_text(status_, to_wx(text), width);
    if (wrapped == status_->GetLabel()) return;
    status_->SetLabel(wrapped);
    // The label does not resize itself, so its height is measured from the wrapped text and set as
    // the minimum before the sizer fits the dialog again.
    wxMemoryDC dc;
    dc.SetFont(status_->GetFont());
    status_->SetMinSize(wxSize(width, dc.GetMultiLineTextExtent(wrapped).y));
    GetSizer()->SetSizeHints(this);
    Layout();
}

// A negative percent leaves the display as it is. Above 100 only the gauge is capped: 130 fills
// the bar and shows "130%".
void ProgressDialog::set_percent(int percent) {
    if (percent < 0) return;
    bar_->SetValue(std::min(percent, 100));
    percent_->SetLabel(wxString::Format("%d%%", percent));
}

// Disabling Cancel also shows the busy cursor. wxWidgets counts nested busy cursors, so busy_
// keeps each begin matched by one end however often a report repeats. During a cancel the cursor
// stays busy until the run is over.
void ProgressDialog::set_cancel_enabled(bool enabled) {
    if (finished_) return;
    cancel_->Enable(enabled);
    if (!enabled && !busy_) {
        wxBeginBusyCursor();
        busy_ = true;
    } else if (enabled && busy_ && !cancelling_) {
        wxEndBusyCursor();
        busy_ = false;
    }
}

void ProgressDialog::cancel() {
    // Not while the writer runs (Cancel disabled), and once only.
    if (cancelling_ || finished_ || !cancel_->IsEnabled()) return;
    // Set before the thread starts, because a second start would assign to a joinable std::thread,
    // which ends the program.
    cancelling_ = true;
    cancel_->Disable();
    if (!busy_) {
        wxBeginBusyCursor();
        busy_ = true;
    }
    canceller_ = std::thread([this] { run_.cancel(); });
}

// finished_ is set before anything else, as EndModal, the buttons and late reports all test it. A
// stored end code closes the dialog at once; otherwise it stays open for the user to read the
// result.
void ProgressDialog::on_finished() {
    if (finished_) return;
    finished_ = true;
    if (busy_) {
        wxEndBusyCursor();
        busy_ = false;
    }
    close_->Enable();
    results_->Enable();
    cancel_->Disable();
    close_->SetFocus();
    if (end_code_) wxDialog::EndModal(end_code_);
}

} // namespace cordtmgr
