/*
 * Joins a search document to the document framework. Calls to open, save, rename and close come in
 * from the framework and are passed on to the inner SearcherDoc; what that object needs in return,
 * such as message boxes, a timer or the frame's title, reaches it through the private host
 * methods. Once the inner document has started the timer, each tick calls its Poll on the event
 * loop. Loading and saving share one Serialize, run on an Archive that either holds the bytes read
 * or collects those to write.
 */
#include "search/searcher_document.h"

#include "shell/lumet_templates.h"

#include <platform/file_io.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/wx_text.h>

#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(SearcherDocument, platform::ui::Document);

using platform::ui::from_wx;
using platform::ui::to_wx;

SearcherDocument::SearcherDocument() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { searcher().Poll(); });
}

SearcherDocument::~SearcherDocument() {
    // The tick handler captures this, so ticks end before the members are destroyed.
    timer_.Stop();
}

bool SearcherDocument::OnNewDocument() {
    // Titled by the document manager ("検索1").
    if (!platform::ui::Document::OnNewDocument()) return false;
    return searcher_.OnNewDocument();
}

bool SearcherDocument::OnOpenDocument(const wxString& path) {
    const std::string file = path.utf8_string();
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
        Exclaim(FileErrorText(file));
        return false;
    }
    // An archive error ends here as a message and a false return, so the exception does not travel
    // on into the framework.
    try {
        Archive ar(std::move(bytes));
        searcher_.Serialize(ar);
    } catch (const ArchiveException&) {
        Exclaim(ArchiveErrorText(file));
        return false;
    }
    // This runs OnChangeFilename before the document is marked as saved; the path still reaches
    // the inner document there, because the file exists on disk.
    SetFilename(path, true);
    Modify(false);
    SetDocumentSaved(true);
    UpdateAllViews();
    return true;
}

// The whole archive is built in memory before the file is touched, so an exception while
// serializing leaves the old file as it was.
bool SearcherDocument::DoSaveDocument(const wxString& path) {
    Archive ar;
    searcher_.Serialize(ar);
    if (!platform::replace_file(path.utf8_string(), ar.bytes(), platform::DocumentMode)) {
        Exclaim(FileErrorText(path.utf8_string()));
        return false;
    }
    return true;
}

bool SearcherDocument::Close() {
    // Asked before the base class, so a refusal ends the close before the framework's own question
    // about unsaved changes.
    if (!searcher().CanCloseDocument()) return false;
    return platform::ui::Document::Close();
}

void SearcherDocument::OnChangeFilename(bool notifyViews) {
    platform::ui::Document::OnChangeFilename(notifyViews);
    // A new document's file name is its untitled title until it is saved.
    const wxString file = GetFilename();
    // Groups as (saved or exists) ? path : empty. A new "検索1" that is neither saved nor on disk
    // gets an empty path, but still its title.
    searcher_.SetPathName(GetDocumentSaved() || wxFileExists(file) ? file.utf8_string() : std::string());
    searcher_.SetTitle(from_wx(GetUserReadableName()));
}

void SearcherDocument::Exclaim(const std::string& text) {
    platform::message_box(text, kLumetTitle, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

bool SearcherDocument::AskYesNo(const std::string& text) {
    return platform::message_box(text, kLumetTitle, platform::MbButtons::YesNo, platform::MbIcon::Question) ==
           platform::MbAnswer::Yes;
}

bool SearcherDocument::IsCtrlHeld() {
    return wxGetKeyState(WXK_CONTROL);
}

void SearcherDocument::DocumentChanged() {
    Modify(true);
    UpdateAllViews();
}

// Null while the document has no view, so callers must check it.
wxWindow* SearcherDocument::Frame() const {
    wxView* view = GetFirstView();
    return view ? view->GetFrame() : nullptr;
}

void SearcherDocument::SetFrameTitle(const std::string& title) {
    if (wxWindow* frame = Frame()) frame->SetLabel(to_wx(title));
}

void SearcherDocument::StartTimer(int milliseconds) {
    timer_.Start(milliseconds);
}

void SearcherDocument::StopTimer() {
    timer_.Stop();
}

void SearcherDocument::PostCloseRequest() {
    wxWindow* frame = Frame();
    if (!frame) return;
    wxWeakRef<wxWindow> weak(frame);
    // Closing is put off until the running handler has returned, as it may take this document with
    // it. The weak reference turns null if the frame is destroyed first, and the request then does
    // nothing.
    frame->CallAfter([weak] {
        if (weak) weak->Close();
    });
}

void SearcherDocument::OpenDocument(const std::string& path) {
    // Routed by the application: a result already open gives a second document.
    GetDocumentManager()->CreateDocument(wxString::FromUTF8(path), 0);
}

} // namespace chart
