/*
 * Lets the report rules run inside the document framework. File paths go down to the rules as
 * UTF-8, while questions, file choices and change notices come back through the host interface.
 */
#include "search/profit_curve_wx_document.h"

#include <platform/message_box.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>

#include <wx/filedlg.h>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(ProfitCurveWxDocument, platform::ui::Document);

ProfitCurveWxDocument::ProfitCurveWxDocument() : doc_(*this) {}

bool ProfitCurveWxDocument::OnOpenDocument(const wxString& filename) {
    // A failed load returns before the file name, modified flag or views are touched.
    if (!doc_.OnOpenDocument(filename.utf8_string())) return false;
    SetFilename(filename, true);
    Modify(false);
    UpdateAllViews();
    return true;
}

bool ProfitCurveWxDocument::DoSaveDocument(const wxString& filename) {
    return doc_.OnSaveDocument(filename.utf8_string());
}

platform::MbAnswer ProfitCurveWxDocument::Ask(const std::string& text, platform::MbButtons buttons,
                                              platform::MbIcon icon, int default_button) {
    return platform::message_box(text, {}, buttons, icon, default_button);
}

// No value means the user cancelled, which differs from a list of paths.
std::optional<std::vector<std::string>> ProfitCurveWxDocument::ChooseReports() {
    wxFileDialog dialog(GetDocumentWindow(), wxEmptyString, wxEmptyString, wxEmptyString,
                        platform::ui::to_wx("成績 (*.lqi)|*.lqi"), wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    wxArrayString paths;
    dialog.GetPaths(paths);
    std::vector<std::string> chosen;
    for (const auto& path : paths)
        chosen.push_back(path.utf8_string());
    return chosen;
}

// The modified mark is set before the views are told, so they already see it while updating.
void ProfitCurveWxDocument::DocumentChanged() {
    Modify(true);
    platform::ui::update_all_views(*this, nullptr, 0);
}

} // namespace chart
