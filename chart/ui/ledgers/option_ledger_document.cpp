#include "ledgers/option_ledger_document.h"

#include "common/selection/date_selection_dlg.h"
#include "ledgers/ledger_context_menu.h"
#include "ledgers/ledger_windows.h"
#include "search/option_table.h"
#include "selection/options_selection_dlg.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(OptionLedgerDocument, platform::ui::Document);

OptionLedgerDocument::OptionLedgerDocument() : doc_(std::make_unique<OptionDoc>(static_cast<OptionDocHost&>(*this))) {}

OptionLedgerDocument::~OptionLedgerDocument() = default;

std::unique_ptr<platform::ui::View> OptionLedgerDocument::MakeTable(wxDocument& document) {
    auto& ledger = dynamic_cast<OptionLedgerDocument&>(document);
    return std::make_unique<OptionTable>(ledger.doc(), [] {
        if (LedgerWindowsEnvironment::Get().openDailyChart) LedgerWindowsEnvironment::Get().openDailyChart();
    });
}

namespace {

// Holds the table's window, filling the frame, and gives it the context menu once it exists.
class OptionTableHolder : public wxPanel {
public:
    explicit OptionTableHolder(wxWindow* parent)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, platform::ui::filling_size(parent)) {
        SetMinSize(wxDefaultSize);
        SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void AddChild(wxWindowBase* child) override {
        wxPanel::AddChild(child);
        auto* window = static_cast<wxWindow*>(child);
        GetSizer()->Add(window, 1, wxEXPAND);
        // The child is still being constructed: its view is known once it is complete.
        wxWeakRef<wxWindow> added(window);
        CallAfter([added] {
            auto* viewWindow = dynamic_cast<platform::ui::ViewWindow*>(added.get());
            auto* table = viewWindow ? dynamic_cast<OptionTable*>(viewWindow->view()) : nullptr;
            if (!table) return;
            BindLedgerContextMenu(*viewWindow,
                                  OptionLedgerMenu([table](int command) { return table->IsCommandEnabled(command); }));
        });
    }
};

} // namespace

platform::ui::FrameFactory OptionLedgerDocument::Frame(std::function<wxWindow*(wxDocument&, wxView&)> childFrame) {
    return [childFrame](wxDocument& document, platform::ui::DocView& table) -> wxWindow* {
        wxWindow* frame = childFrame ? childFrame(document, table) : nullptr;
        if (!frame) return nullptr;
        auto* holder = new OptionTableHolder(frame);
        if (!frame->GetSizer()) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(holder, 1, wxEXPAND);
            frame->SetSizer(sizer);
        }
        return holder;
    };
}

bool OptionLedgerDocument::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    return doc_->OnNewDocument();
}

bool OptionLedgerDocument::OnCloseDocument() {
    doc_->OnCloseDocument();
    return wxDocument::OnCloseDocument();
}

bool OptionLedgerDocument::DoOpenDocument(const wxString& file) {
    if (!LoadLedgerFile(file, [this](Archive& ar) { doc_->Serialize(ar); })) return false;
    Modify(false);
    return true;
}

bool OptionLedgerDocument::DoSaveDocument(const wxString& file) {
    return SaveLedgerFile(file, [this](Archive& ar) { doc_->Serialize(ar); });
}

void OptionLedgerDocument::SetTitle(const std::string& title) {
    ShowTitle(title);
}

void OptionLedgerDocument::Warn(const char* text) {
    WarnLedger(text);
}

bool OptionLedgerDocument::AskOptionSeries(ledra::StockCode& code, ledra::Date& delivery) {
    selection::OptionsSelectionDlg dialog(LedgerDialogParent(*this), LedgerWindowsEnvironment::Get().Profile());
    if (dialog.ShowModal() != wxID_OK) return false;
    code = dialog.code;
    delivery = dialog.delivery;
    return true;
}

bool AskLedgerDate(wxWindow* parent, const char* prompt, ledra::Date& date) {
    common::selection::DateSelectionDlg dialog(parent);
    dialog.prompt = prompt;
    dialog.date = date;
    if (dialog.ShowModal() != wxID_OK) return false;
    date = dialog.date;
    return true;
}

bool OptionLedgerDocument::AskDate(const char* prompt, ledra::Date& date) {
    return AskLedgerDate(LedgerDialogParent(*this), prompt, date);
}

void OptionLedgerDocument::UpdateAllViews(const void* sender, int hint) {
    platform::ui::update_all_views(*this, FindDocView(*this, sender), hint);
}

} // namespace chart
