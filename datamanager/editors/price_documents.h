#pragma once
// The documents of the price editors' templates (118: four prices, 123: all months) and
// their views. A command puts the user's choice in `next_choice` and calls open_price_editor
// with the template: the document opens on the choice before its view is made.
#include "editors/four_prices_editor.h"
#include "editors/monthly_spread_editor.h"
#include "editors/price_edit_dialog.h"

#include <platform/ui/doc_view.h>

#include <wx/docview.h>

#include <functional>
#include <memory>
#include <optional>

namespace datamanager {

inline constexpr int four_prices_template = 118;
inline constexpr int all_months_template = 123;

// The selection handed from a command to its new document: the contract (four prices) or the
// chosen date (all months) in `date`.
struct PriceEditorChoice {
    ledra::StockCode code{};
    unsigned char market = 0;
    ledra::Date date;
    float strike = 0;
};

class FourPricesDocument : public platform::ui::Document {
public:
    static inline PriceEditorChoice next_choice;
    SingleFuturesDoc data;
    bool OnCreate(const wxString& path, long flags) override;
    bool OnCloseDocument() override;
    bool IsModified() const override { return false; }
    wxDECLARE_DYNAMIC_CLASS(FourPricesDocument);
};

class AllMonthsDocument : public platform::ui::Document {
public:
    static inline PriceEditorChoice next_choice;
    MultiFuturesDoc data;
    bool OnCreate(const wxString& path, long flags) override;
    bool OnCloseDocument() override;
    bool IsModified() const override { return false; }
    wxDECLARE_DYNAMIC_CLASS(AllMonthsDocument);
};

// A new document of the template on its next_choice, its views updated; nullptr when the
// choice could not be opened (the command shows its message).
wxDocument* open_price_editor(wxDocTemplate& document_template);

// The user's next choice from the command's dialog; nullopt when the dialog is cancelled.
using ChoiceDialog = std::function<std::optional<PriceEditorChoice>()>;
// "四本値形式(&F)..." (32781): while the dialog gives a choice, open an editor on it; a choice
// that cannot be opened is told and the dialog comes again.
void run_four_prices_command(wxDocTemplate& document_template, const ChoiceDialog& dialog);
// "全限月場帳形式(&M)..." (32824): the same after the user accepts what a typed price means.
void run_all_months_command(wxDocTemplate& document_template, const ChoiceDialog& dialog);

// The main frame's download-enabled flag: an editor's window clears it and sets it again when
// it goes.
void set_download_flag_setter(std::function<void(bool)> setter);

// The view factories of the two templates.
std::unique_ptr<platform::ui::View> make_four_prices_view(wxDocument& document);
std::unique_ptr<platform::ui::View> make_monthly_spread_view(wxDocument& document);

// A template for the editors: the all-months view gets its in-place edit control once its
// window exists.
class PriceEditorTemplate : public platform::ui::ViewTemplate {
public:
    using ViewTemplate::ViewTemplate;
    wxView* CreateView(wxDocument* document, long flags = 0) override;
};

// After an update run the positions may have moved: every open editor reads its data again and
// redraws; one whose instrument is gone closes.
void reread_price_documents(wxDocManager& manager);

} // namespace datamanager
