/*
 * Opens the two price editors as wxWidgets documents and refreshes them when the stored data
 * moves. A command asks its dialog for a choice, stores it in the document class's static
 * next_choice and has the template create the document. OnCreate opens the data from that choice
 * before the base class makes the view. The views clear the download flag when they are built and
 * set it when they are destroyed. After an update run, open editors read their data again and
 * either redraw or lose their views.
 */
#include "editors/price_documents.h"

#include <platform/message_box.h>
#include <platform/ui/grid/table_item_edit.h>
#include <platform/ui/wx_text.h>

#include <vector>

namespace datamanager {

wxIMPLEMENT_DYNAMIC_CLASS(FourPricesDocument, platform::ui::Document);
wxIMPLEMENT_DYNAMIC_CLASS(AllMonthsDocument, platform::ui::Document);

namespace {

// The setter is a function-local static, so it is constructed on first use whatever the order of
// static initialisation elsewhere.
std::function<void(bool)>& download_flag() {
    static std::function<void(bool)> setter;
    return setter;
}

void set_download_flag(bool enabled) {
    // Until a setter is installed, editors open and close without touching a flag.
    if (download_flag()) download_flag()(enabled);
}

// A view that holds the download back while it lives.
template <class Editor> class HoldingDownload : public Editor {
public:
    // The editor is constructed first: if its constructor throws, the flag has not been cleared,
    // and no destructor of this class would run to set it again.
    template <class... Args> explicit HoldingDownload(Args&&... args) : Editor(std::forward<Args>(args)...) {
        set_download_flag(false);
    }
    ~HoldingDownload() override { set_download_flag(true); }
};

// The prompt lives before the editor that refers to it.
struct PromptHolder {
    WxPriceEditPrompt prompt{nullptr};
};

// Bases are constructed in the order listed, so PromptHolder must stay first. A prompt held as a
// member would not exist yet when the editor's constructor receives the reference.
class FourPricesView : private PromptHolder, public HoldingDownload<FourPricesEditor> {
public:
    explicit FourPricesView(SingleFuturesDoc& doc) : HoldingDownload<FourPricesEditor>(doc, prompt) {}
    void set_dialog_parent(wxWindow* frame) { prompt.set_parent(frame); }
};

} // namespace

bool FourPricesDocument::OnCreate(const wxString& path, long flags) {
    const PriceEditorChoice& c = next_choice;
    // The data must be open before wxDocument::OnCreate, which creates the view on it. Returning
    // false here makes CreateDocument give back nullptr, which the command loop turns into its
    // warning.
    if (!data.open(c.code, c.market, c.date, c.strike)) return false;
    SetTitle(platform::ui::to_wx(data.title()));
    return wxDocument::OnCreate(path, flags);
}

bool FourPricesDocument::OnCloseDocument() {
    data.close();
    return wxDocument::OnCloseDocument();
}

bool AllMonthsDocument::OnCreate(const wxString& path, long flags) {
    const PriceEditorChoice& c = next_choice;
    if (!data.open(c.code, c.market, c.date)) return false;
    SetTitle(platform::ui::to_wx(data.title()));
    return wxDocument::OnCreate(path, flags);
}

bool AllMonthsDocument::OnCloseDocument() {
    data.close();
    return wxDocument::OnCloseDocument();
}

wxDocument* open_price_editor(wxDocTemplate& document_template) {
    // Not through the manager: its new-document step would rename the document.
    wxDocument* document = document_template.CreateDocument(wxEmptyString, wxDOC_NEW | wxDOC_SILENT);
    // The null sender leaves no view out of the update.
    if (document) platform::ui::update_all_views(*document, nullptr, 0);
    return document;
}

namespace {

void run_editor_command(wxDocTemplate& document_template, const ChoiceDialog& dialog, PriceEditorChoice& next,
                        const char* failure) {
    // Ends when the dialog is cancelled or an editor opens; a choice that fails brings the dialog
    // back after the warning.
    while (std::optional<PriceEditorChoice> choice = dialog()) {
        // The template creates the document without arguments, so the choice has to be in the
        // static before the document is made.
        next = *choice;
        if (open_price_editor(document_template)) return;
        platform::message_box(failure, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
    }
}

} // namespace

void run_four_prices_command(wxDocTemplate& document_template, const ChoiceDialog& dialog) {
    run_editor_command(document_template, dialog, FourPricesDocument::next_choice,
                       "指定された銘柄は登録されていません。");
}

void run_all_months_command(wxDocTemplate& document_template, const ChoiceDialog& dialog) {
    // Asked once, ahead of the loop: a choice that fails to open does not bring this question
    // back.
    if (platform::message_box("これから入力する価格は、四本値すべてに適用されます。\n出来高は1となります。", {},
                              platform::MbButtons::OkCancel, platform::MbIcon::Information) != platform::MbAnswer::Ok)
        return;
    run_editor_command(document_template, dialog, AllMonthsDocument::next_choice,
                       "指定された銘柄が登録されていないか、\nその日付にはどの限月も取引されていません。");
}

void set_download_flag_setter(std::function<void(bool)> setter) {
    download_flag() = std::move(setter);
}

std::unique_ptr<platform::ui::View> make_four_prices_view(wxDocument& document) {
    // The cast is unchecked, so this factory may serve only a template whose documents are
    // FourPricesDocument.
    return std::make_unique<FourPricesView>(static_cast<FourPricesDocument&>(document).data);
}

std::unique_ptr<platform::ui::View> make_monthly_spread_view(wxDocument& document) {
    return std::make_unique<HoldingDownload<MonthlySpreadEditor>>(static_cast<AllMonthsDocument&>(document).data);
}

wxView* PriceEditorTemplate::CreateView(wxDocument* document, long flags) {
    wxView* view = ViewTemplate::CreateView(document, flags);
    auto* doc_view = dynamic_cast<platform::ui::DocView*>(view);
    // A failed creation also ends here, since dynamic_cast of a null view gives null, and the
    // caller gets that null back.
    if (!doc_view || !doc_view->window()) return view;
    if (auto* editor = dynamic_cast<platform::ui::TableEditor*>(&doc_view->view()))
        editor->SetEditorFactory(platform::ui::TableItemEdit::factory(doc_view->window()));
    // The price dialog opens centred on the editor's frame.
    if (auto* four = dynamic_cast<FourPricesView*>(&doc_view->view())) four->set_dialog_parent(doc_view->GetFrame());
    // The keys go to the grid at once: Enter on the selected cell opens its dialog.
    doc_view->window()->SetFocus();
    return view;
}

void reread_price_documents(wxDocManager& manager) {
    // Closing a document changes the list: work on a copy.
    std::vector<wxDocument*> documents;
    for (wxDocument* d : manager.GetDocumentsVector())
        documents.push_back(d);
    for (wxDocument* document : documents) {
        bool present = true;
        // The document's class decides which data is read again; documents of other classes are
        // passed over untouched.
        if (auto* four = dynamic_cast<FourPricesDocument*>(document))
            present = four->data.reread();
        else if (auto* months = dynamic_cast<AllMonthsDocument*>(document))
            present = months->data.reread();
        else
            continue;
        if (!present) {
            // Deleting the last view also deletes the document, so the pointer must not be used
            // after this call.
            document->DeleteAllViews();
            continue;
        }
        platform::ui::update_all_views(*document, nullptr, 0);
    }
}

} // namespace datamanager
