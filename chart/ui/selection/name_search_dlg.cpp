/*
 * Builds the name search window and routes its events to the search logic it inherits. Text
 * changes and selections are passed on directly, while a double click on a match and the OK button
 * both store the code. The constructor does it all: controls first, then the event handlers, then
 * the search's start.
 */
#include "selection/name_search_dlg.h"

#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace chart::selection {

using common::selection::ControlBuilder;

using namespace search_ids;

NameSearchDlg::NameSearchDlg(wxWindow* parent) : SelectionDialog(parent, "銘柄検索") {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(make.Label(0, "銘柄名の一部(&P):"));
    body->Add(make.Edit(Text), 0, wxEXPAND | wxBOTTOM, 6);
    body->Add(make.Label(0, "一致する銘柄(&N):"));
    body->Add(make.List(Matches), 1, wxEXPAND | wxBOTTOM, 6);
    auto* count = new wxBoxSizer(wxHORIZONTAL);
    count->Add(make.Label(0, "一致する銘柄数:"));
    count->Add(make.Label(Count, "0"), 0, wxLEFT, 6);
    body->Add(count, 0, wxBOTTOM, 6);
    auto* code = new wxBoxSizer(wxHORIZONTAL);
    code->Add(make.Label(0, "銘柄コード(&C):"), 0, wxALIGN_CENTER_VERTICAL);
    code->Add(make.Edit(Code), 0, wxLEFT, 6);
    body->Add(code);
    Finish(body,
           {[this](int id) { OnTextChanged(id); },
            [this](int id) { OnSelectionChanged(id); },
            {},
            [this](int id) {
                if (!OnDoubleClick(id)) return;
                // Copies the code edit before the dialog ends, so the owner finds codeText filled.
                OnOK();
                EndOk();
            }},
           [this] {
               OnOK();
               return true;
           });
    // Attach must come first, because OnInitDialog writes the count into the controls at once.
    Attach(windows_);
    NameSearch::OnInitDialog();
}

} // namespace chart::selection
