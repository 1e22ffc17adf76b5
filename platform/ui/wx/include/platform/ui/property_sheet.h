#pragma once
// Property sheets as the programs use them: pages in a book, OK and Cancel (no Apply). Only the
// pages the user has seen in this run commit on OK; a page that refuses to be left keeps the sheet
// open on it. A sheet may be shown again: each run initialises its pages afresh when they are first
// shown. Removing a page takes it out of the book but keeps its window and values for the owner.
#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <string>
#include <vector>

namespace platform::ui {

class PropertySheet;

class PropertyPage : public wxPanel {
public:
    // caption: the tab's text (code page 932).
    explicit PropertyPage(std::string caption) : caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }

    // Builds the page's controls once, after its window exists.
    virtual void CreateControls() = 0;
    // The page is shown for the first time in this run of the sheet (the values go to the controls).
    virtual void OnInitPage() {}
    // The page is left or the sheet confirmed; false keeps the sheet open on this page.
    virtual bool OnKillActive() { return true; }
    // The sheet was confirmed and the page was shown in this run.
    virtual void OnOK() {}

    bool shown_in_run() const { return shown_in_run_; }

private:
    friend class PropertySheet;
    std::string caption_;
    bool shown_in_run_ = false;
    bool created_ = false;
};

class PropertySheet : public wxPropertySheetDialog {
public:
    PropertySheet(wxWindow* parent, const wxString& title);

    // Adds the page (its window is created under the book; the sheet's window owns it).
    void AddPage(PropertyPage* page);
    // Takes the page out of the book; its window stays, hidden, until the sheet is destroyed.
    void RemovePage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* GetPage(int index) const { return pages_.at(index); }
    void SetActivePage(int index);
    PropertyPage* GetActivePage() const;

    int ShowModal() override;
    // Starts a run without a modal loop (window tests drive the sheet themselves).
    void BeginRun();
    // What OK does: the active page may refuse; then every page shown in this run commits.
    bool Confirm();

private:
    void ShowPage(PropertyPage* page);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnOk(wxCommandEvent& event);

    std::vector<PropertyPage*> pages_;
    std::vector<PropertyPage*> removed_;
};

} // namespace platform::ui
