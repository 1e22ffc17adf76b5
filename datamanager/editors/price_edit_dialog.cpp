/*
 * Builds and runs the modal dialog in which one day's prices are edited. The constructor fills the
 * controls from a copy of the caller's fields, and the two check boxes decide through
 * update_enabling which edits take part. on_ok reads just the enabled edits, and stores the entry
 * and lets the dialog close only when they are all valid. WxPriceEditPrompt wraps this for the
 * editors and changes the caller's fields only after OK.
 */
#include "editors/price_edit_dialog.h"

#include <platform/message_box.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace datamanager {

using platform::ui::from_wx;
using platform::ui::to_wx;

namespace {

// The ids, the labels, edits_ and the value arrays share one order: 0 to 4 are the prices and
// volume, 5 is ex-rights. A change in one must be made in all, as the loops match them by index.
constexpr int edit_ids[6] = {PriceEditDialog::IdOpen,  PriceEditDialog::IdHigh,   PriceEditDialog::IdLow,
                             PriceEditDialog::IdClose, PriceEditDialog::IdVolume, PriceEditDialog::IdExRights};
constexpr const char* edit_labels[6] = {"始値", "高値", "安値", "終値", "出来高", "権利落"};

std::string number_text(double value) {
    // Up to ten significant digits without trailing zeros, so 1234.50 shows as 1234.5.
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Accepts a finite number with blanks around it: "12.5 " gives 12.5, while "12a" fails because
// text is left over. "1e999" fails through errno, and "inf", which strtod parses, fails the
// isfinite test.
bool read_number(const wxString& text, double& value) {
    const std::string s = from_wx(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(s.c_str(), &end);
    while (end && *end == ' ')
        ++end;
    return !s.empty() && end && !*end && errno == 0 && std::isfinite(value);
}

} // namespace

PriceEditDialog::PriceEditDialog(wxWindow* parent, const PriceEditFields& fields)
    : wxDialog(parent, wxID_ANY, to_wx("四本値編集")), fields_(fields) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(new wxStaticText(this, IdInstrument, to_wx(fields.instrument)), 0, wxALL, 6);
    body->Add(new wxStaticText(this, IdDate, to_wx(fields.date)), 0, wxLEFT | wxRIGHT, 6);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    closed_ = new wxCheckBox(this, IdMarketClosed, to_wx("休場日(&C)"));
    no_trade_ = new wxCheckBox(this, IdNoTrade, to_wx("不出来(&I)"));
    checks->Add(closed_, 0, wxRIGHT, 12);
    checks->Add(no_trade_);
    body->Add(checks, 0, wxALL, 6);
    auto* grid = new wxFlexGridSizer(2, 6, 2, 6);
    for (const char* label : edit_labels)
        grid->Add(new wxStaticText(this, wxID_ANY, to_wx(label)));
    const double values[5] = {fields.open, fields.high, fields.low, fields.close, fields.volume};
    for (int i = 0; i < 6; ++i) {
        // A day without trading shows 0 in the prices and volume, whatever the fields hold;
        // ex-rights shows its own value.
        const std::string text = i < 5 ? (fields.market_closed || fields.no_trade ? "0" : number_text(values[i]))
                                       : std::to_string(fields.exr);
        edits_[i] = new wxTextCtrl(this, edit_ids[i], to_wx(text), wxDefaultPosition, wxSize(80, -1));
        grid->Add(edits_[i]);
    }
    body->Add(grid, 0, wxALL, 6);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault(); // Enter in an edit presses it
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, to_wx("キャンセル")));
    buttons->Realize();
    body->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 6);
    SetSizerAndFit(body);

    // SetValue sends no check box event, so the enabling has to be worked out by a direct call
    // afterwards.
    closed_->SetValue(fields.market_closed);
    no_trade_->SetValue(fields.no_trade);
    // Both check boxes' handlers once, as after the dialog's initialisation.
    update_enabling();
    closed_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { update_enabling(); });
    no_trade_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { update_enabling(); });
    Bind(wxEVT_BUTTON, &PriceEditDialog::on_ok, this, wxID_OK);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        // Posted to run after the current event, so that the focus is set once initialisation is
        // over; Skip lets the default handling of the event go on.
        CallAfter([this] { initial_focus()->SetFocus(); });
    });
    CentreOnParent();
}

// Only the enabled state changes here, and the typed text stays, so clearing a check box brings
// the numbers back. on_ok relies on this state to know which edits count.
void PriceEditDialog::update_enabling() {
    const bool closed = closed_->GetValue();
    const bool no_trade = no_trade_->GetValue();
    no_trade_->Enable(!closed);
    for (int i = 0; i < 5; ++i)
        edits_[i]->Enable(!closed && !no_trade);
    edits_[5]->Enable(!closed);
}

wxWindow* PriceEditDialog::initial_focus() const {
    // A disabled edit cannot take the focus, so a closed or no-trade day starts on the check box
    // that disables the edits.
    if (fields_.market_closed) return closed_;
    if (fields_.no_trade) return no_trade_;
    const int column = fields_.focus_column;
    // A column outside 0 to 5 falls back to the market-closed box.
    return column >= 0 && column < 6 ? static_cast<wxWindow*>(edits_[column]) : closed_;
}

void PriceEditDialog::on_ok(wxCommandEvent& event) {
    // Works on a copy, so an entry refused halfway through leaves fields_ as it was.
    PriceEditFields entry = fields_;
    entry.market_closed = closed_->GetValue();
    entry.no_trade = no_trade_->GetValue();
    double* targets[5] = {&entry.open, &entry.high, &entry.low, &entry.close, &entry.volume};
    for (int i = 0; i < 6; ++i) {
        // A disabled edit is not parsed, and its field keeps the value the dialog was opened with.
        if (!edits_[i]->IsEnabled()) continue;
        double value = 0;
        if (!read_number(edits_[i]->GetValue(), value)) {
            platform::message_box("数値を入力してください。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
            edits_[i]->SetFocus();
            return;
        }
        if (i < 5) {
            *targets[i] = value;
        } else if (value != std::floor(value) || value < -1000 || value > 1000) {
            // Reached for fractions as well as for values out of range: 12.5 differs from its
            // floor 12, and 1001 is above the limit, while 1000 passes.
            platform::message_box("-1000 から 1000 までの整数を入力してください。", {}, platform::MbButtons::Ok,
                                  platform::MbIcon::Warning);
            edits_[i]->SetFocus();
            return;
        } else {
            entry.exr = static_cast<int>(value);
        }
    }
    fields_ = entry;
    // Skip passes the click on to wxDialog's own OK handling, which ends the modal loop. The early
    // returns above leave it out, and so the dialog stays open.
    event.Skip();
}

PriceEditFields PriceEditDialog::fields() const {
    return fields_;
}

bool WxPriceEditPrompt::edit(PriceEditFields& fields) {
    PriceEditDialog dialog(parent_, fields);
    if (dialog.ShowModal() != wxID_OK) return false;
    fields = dialog.fields();
    return true;
}

} // namespace datamanager
