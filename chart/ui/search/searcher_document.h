#pragma once
// The framework document of template 149: a SearcherDoc whose host is this document's frame,
// the application's message boxes and document opening.
#include "search/searcher_doc.h"

#include <platform/ui/doc_view.h>

#include <wx/timer.h>

namespace chart {

class SearcherDocument : public platform::ui::Document, private SearcherHost {
public:
    SearcherDocument();
    ~SearcherDocument() override;

    // The document with the file name and title it has now.
    SearcherDoc& searcher() { return searcher_; }

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    bool DoSaveDocument(const wxString& path) override;
    // The conditions' document follows every new name (a new title, Save As): its result files
    // are named after it.
    void OnChangeFilename(bool notifyViews) override;
    // A run in progress asks before the document closes.
    bool Close() override;

private:
    void Exclaim(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool IsCtrlHeld() override;
    void DocumentChanged() override;
    void SetFrameTitle(const std::string& title) override;
    void StartTimer(int milliseconds) override;
    void StopTimer() override;
    void PostCloseRequest() override;
    void OpenDocument(const std::string& path) override;
    wxWindow* Frame() const;

    SearcherDoc searcher_{*this};
    wxTimer timer_;

    wxDECLARE_DYNAMIC_CLASS(SearcherDocument);
};

} // namespace chart
