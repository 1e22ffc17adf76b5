#include "batch_dialogs.h"

#include "common/instrument/wx_dialog_controls.h"

#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <mutex>

namespace morvid {

using common::instrument::WxDialogControls;
using platform::ui::to_wx;

namespace {

// The timer of the progress display.
constexpr int TIMER_MS = 250;

} // namespace

int RunBatchDialog(wxWindow* parent) {
    using namespace batch_ids;
    wxDialog dialog(parent, wxID_ANY, to_wx("バッチ処理"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> buttons[] = {
        {FavouriteSignals, "全お気に入り銘柄の法示を計算(&P)"},
        {FavouriteSteps, "全お気に入り銘柄の最適キザミを計算(&O)"},
        {AllSignals, "全銘柄の法示を計算(&A)"},
        {AllSteps, "全銘柄の最適キザミを計算"},
        {ResetSteps, "全銘柄のキザミ値をデフォルトに戻す"},
    };
    for (auto [id, text] : buttons) {
        auto* button = new wxButton(&dialog, WxDialogControls::WindowId(id), to_wx(text));
        button->Bind(wxEVT_BUTTON, [&dialog, id = id](wxCommandEvent&) { dialog.EndModal(id); });
        top->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    }
    top->Add(new wxButton(&dialog, wxID_CANCEL, to_wx("キャンセル")), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(top);
    const int result = dialog.ShowModal();
    return result == wxID_CANCEL ? 2 : result;
}

// What the worker's end message reaches: the dialog while it is shown. The message may arrive
// after the display has gone; it then finds no dialog.
struct WxProgressHost::Shared {
    std::mutex mutex;
    wxDialog* dialog = nullptr;
    CBatchProgressBar* bar = nullptr;

    // Ends the dialog once: the abort's end message and the worker's last one may both arrive
    // before the modal loop returns.
    void End(int result) {
        if (!dialog || !result) return;
        dialog->EndModal(result);
        dialog = nullptr;
        bar = nullptr;
    }
};

WxProgressHost::~WxProgressHost() = default;

int WxProgressHost::RunModal(CBatchProgressBar& bar) {
    using namespace batch_ids;
    const std::string title = bar.title().empty() ? "作業中..." : bar.title();
    // A caption without a close box: the batch ends by its own end or by "中止".
    wxDialog dialog(parent_, wxID_ANY, to_wx(title), wxDefaultPosition, wxDefaultSize, wxCAPTION);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(&dialog, WxDialogControls::WindowId(Text), wxString(), wxDefaultPosition,
                                  wxSize(320, -1), wxST_NO_AUTORESIZE);
    top->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    auto* gauge = new wxGauge(&dialog, WxDialogControls::WindowId(Bar), 100, wxDefaultPosition, wxSize(320, 18));
    top->Add(gauge, 0, wxEXPAND | wxALL, 12);
    top->Add(new wxButton(&dialog, wxID_CANCEL, to_wx("中止")), 0, wxALIGN_CENTER | wxBOTTOM, 12);
    dialog.SetSizerAndFit(top);

    shared_ = std::make_shared<Shared>();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->dialog = &dialog;
        shared_->bar = &bar;
    }
    auto show = [&] {
        text->SetLabel(to_wx(bar.text()));
        gauge->SetValue(bar.percent());
        dialog.Update();
    };
    // "中止" and Escape: the abort takes effect between two items; the dialog closes at once
    // only when the worker has already stopped.
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            std::lock_guard lock(shared_->mutex);
            if (shared_->bar) shared_->End(bar.OnCancel());
        },
        wxID_CANCEL);
    wxTimer timer(&dialog);
    dialog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        bar.OnTimer();
        show();
    });

    bar.OnInitDialog(*this);
    show();
    timer.Start(TIMER_MS);
    const int result = dialog.ShowModal();
    timer.Stop();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->dialog = nullptr;
        shared_->bar = nullptr;
    }
    bar.OnDestroy();
    return result == 1 || result == 2 ? result : 2;
}

void WxProgressHost::PostEnd(int state, int) {
    std::shared_ptr<Shared> shared = shared_;
    if (!shared || !wxTheApp) return;
    wxTheApp->CallAfter([shared, state] {
        std::lock_guard lock(shared->mutex);
        if (shared->bar) shared->End(shared->bar->OnBatchEnd(state));
    });
}

} // namespace morvid
