#pragma once
// What a search-condition document needs of its windows and of the application: message boxes,
// the Ctrl key, its views, its frame's title, the polling timer, closing and document opening.
#include <string>

namespace chart {

class SearcherHost {
public:
    virtual ~SearcherHost() = default;
    // A message box with the exclamation icon.
    virtual void Exclaim(const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual bool IsCtrlHeld() = 0;
    // The document changed: mark it modified and update every view.
    virtual void DocumentChanged() = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    // The timer that calls SearcherDoc::Poll.
    virtual void StartTimer(int milliseconds) = 0;
    virtual void StopTimer() = 0;
    // Asks the document's frame to close (posted, not at once).
    virtual void PostCloseRequest() = 0;
    // Opens a file (UTF-8 path) as a new document.
    virtual void OpenDocument(const std::string& path) = 0;
};

// The batch runner: asked for its next file after a good run.
class BatchOwner {
public:
    virtual ~BatchOwner() = default;
    virtual void RunNextBatchItem() = 0;
};

} // namespace chart
