#pragma once
// The windows of the open dialog (145), the date dialog (141) and the contract-month dialog (172)
// over their rules.
#include "rules/date_dialogs.h"
#include "rules/open_dialog.h"

#include "common/selection/selection_dialog.h"

namespace morvid {

class OpenDialogWindow : public common::selection::SelectionDialog {
public:
    OpenDialogWindow(wxWindow* parent, DialogServices services, std::function<void()> close_splash);
    COpenDialog& rules() { return rules_; }
    int ShowModal() override;

private:
    COpenDialog rules_;
};

class DaylyDialogWindow : public common::selection::SelectionDialog {
public:
    DaylyDialogWindow(wxWindow* parent, DialogServices services, ledra::Date date, const std::string& title,
                      std::function<void()> close_splash);
    CDaylyDialog& rules() { return rules_; }
    int ShowModal() override;

private:
    CDaylyDialog rules_;
};

class DeliveryDialogWindow : public common::selection::SelectionDialog {
public:
    DeliveryDialogWindow(wxWindow* parent, DialogServices services, std::function<void()> close_splash);
    CDeliveryDialog& rules() { return rules_; }
    // The chosen month of the code on OK, none otherwise.
    ledra::Date AskMonth(std::int32_t code, ledra::Date preset = {});

private:
    CDeliveryDialog rules_;
};

} // namespace morvid
