#pragma once
// The windows of the open dialog (145), the date dialog (141) and the contract-month dialog (172)
// over their rules.
#include "rules/date_dialogs.h"
#include "rules/open_dialog.h"

#include "common/selection/selection_dialog.h"

#include <functional>

namespace morvid {

// What both editions' open windows (145) do alike over their rules: the code edit's text and the
// list's selection and double click go to the rules, OK asks them, the name edit tells them when
// it takes the focus, and the code edit has the focus when the dialog opens.
template <class Rules> class CodeOpenWindow : public common::selection::SelectionDialog {
public:
    Rules& rules() { return rules_; }
    int ShowModal() override {
        rules_.OnInitDialog();
        CallAfter([this] { windows_.focus(open_ids::CodeEdit); });
        return SelectionDialog::ShowModal();
    }

protected:
    CodeOpenWindow(wxWindow* parent, DialogServices services, std::function<void()> close_splash)
        : SelectionDialog(parent, "開く", open_ids::Dialog), rules_(std::move(services), windows_) {
        rules_.close_splash = std::move(close_splash);
    }

    // Once the edition's controls are made; `reactions` holds the edition's own (clicks).
    void FinishWith(wxSizer* body, common::instrument::WxDialogControls::Reactions reactions = {}) {
        reactions.text = [this](int id) { rules_.OnTextChange(id); };
        reactions.selection = [this](int id) { rules_.OnSelectionChange(id); };
        reactions.double_click = [this](int id) {
            if (rules_.OnDoubleClick(id)) EndOk();
        };
        Finish(
            body, reactions, [this] { return rules_.OnOK(); }, true);
        windows_.window(open_ids::Name)->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            CallAfter([this] { rules_.OnFocus(open_ids::Name); });
        });
    }

    Rules rules_;
};

class OpenDialogWindow : public CodeOpenWindow<COpenDialog> {
public:
    OpenDialogWindow(wxWindow* parent, DialogServices services, std::function<void()> close_splash);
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
