/*
 * Runs a dialog of tabbed pages whose page objects last from one run to the next. pages_ matches
 * the book's tabs index for index, and finding the active page rests on that. BeginRun clears the
 * shown marks; a page is then initialised when it first comes up in the run, and OK reaches only
 * the pages so marked.
 */
#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>

#include <wx/bookctrl.h>
#include <wx/sizer.h>

#include <algorithm>

namespace platform::ui {

PropertySheet::PropertySheet(wxWindow* parent, const wxString& title) {
    Create(parent, wxID_ANY, title);
    CreateButtons(wxOK | wxCANCEL);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &PropertySheet::OnPageChanging, this);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &PropertySheet::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &PropertySheet::OnOk, this, wxID_OK);
}

void PropertySheet::AddPage(PropertyPage* page) {
    wxBookCtrlBase* book = GetBookCtrl();
    // The page's window and controls are built once; a page that comes from another book is moved
    // with them intact.
    if (!page->created_) {
        page->Create(book, wxID_ANY);
        page->CreateControls();
        page->created_ = true;
    } else if (page->GetParent() != book) {
        page->Reparent(book);
    }
    removed_.erase(std::remove(removed_.begin(), removed_.end(), page), removed_.end());
    book->AddPage(page, to_wx(page->caption()));
    pages_.push_back(page);
}

void PropertySheet::RemovePage(PropertyPage* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    GetBookCtrl()->RemovePage(static_cast<size_t>(it - pages_.begin()));
    pages_.erase(it);
    page->Hide();
    // Remembered so that BeginRun clears its mark too: put back in a later run, it is initialised
    // afresh.
    removed_.push_back(page);
}

void PropertySheet::SetActivePage(int index) {
    // ChangeSelection sends no page events, so the page being left is not asked and the new one is
    // shown by hand below.
    if (index >= 0 && index < GetPageCount()) GetBookCtrl()->ChangeSelection(static_cast<size_t>(index));
    if (PropertyPage* page = GetActivePage()) ShowPage(page);
}

PropertyPage* PropertySheet::GetActivePage() const {
    int index = GetBookCtrl()->GetSelection();
    return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

void PropertySheet::BeginRun() {
    for (PropertyPage* page : pages_)
        page->shown_in_run_ = false;
    for (PropertyPage* page : removed_)
        page->shown_in_run_ = false;
    LayoutDialog();
    if (PropertyPage* page = GetActivePage()) ShowPage(page);
}

int PropertySheet::ShowModal() {
    BeginRun();
    return wxPropertySheetDialog::ShowModal();
}

void PropertySheet::ShowPage(PropertyPage* page) {
    if (page->shown_in_run_) return;
    page->shown_in_run_ = true;
    page->OnInitPage();
}

bool PropertySheet::Confirm() {
    // Pages the user clicked away from were asked in OnPageChanging, so only the active one is
    // asked here, before any page gets OnOK.
    PropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return false;
    for (PropertyPage* page : pages_)
        if (page->shown_in_run_) page->OnOK();
    return true;
}

void PropertySheet::OnPageChanging(wxBookCtrlEvent& event) {
    // Book events travel up through parent windows: one from a book inside a page is not about
    // these tabs.
    if (event.GetEventObject() != GetBookCtrl()) return event.Skip();
    PropertyPage* active = GetActivePage();
    if (active && active->shown_in_run_ && !active->OnKillActive()) event.Veto();
}

void PropertySheet::OnPageChanged(wxBookCtrlEvent& event) {
    if (event.GetEventObject() != GetBookCtrl()) return event.Skip();
    if (PropertyPage* page = GetActivePage()) ShowPage(page);
}

void PropertySheet::OnOk(wxCommandEvent&) {
    if (!Confirm()) return;
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

} // namespace platform::ui
