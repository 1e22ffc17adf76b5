/*
 * Connects the framework's new, open and save steps to the ledger's stream-based Load and Store.
 * An open passes through here twice: OnCreate closes the other ledgers and reads the file, then
 * DoOpenDocument finds the same path in readFile_ and skips a second read. Modify sets the flag on
 * the ledger, whose onModified callback sets the framework's.
 */
#include "ui/tallybook_document.h"

#include "ui/ledger_windows.h"

#include <platform/file_io.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/framework_texts.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tallybook {

namespace texts = platform::ui::framework_texts;

wxIMPLEMENT_DYNAMIC_CLASS(TallybookDocument, platform::ui::Document);

namespace {

void Report(const std::string& text) {
    platform::message_box(text, kApplicationTitle, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

// The path as the user reads it in a box (code page 932).
std::string ShownPath(const wxString& file) {
    return platform::text::utf8_to_cp932(file.utf8_string());
}

} // namespace

TallybookDocument::TallybookDocument() {
    // Names the base class's Modify on purpose: the override would hand the flag straight back to
    // the ledger.
    ledger_.onModified = [this](bool modified) { wxDocument::Modify(modified); };
}

void TallybookDocument::Modify(bool modified) {
    ledger_.SetModifiedFlag(modified);
}

bool TallybookDocument::CloseOtherLedgers() {
    wxDocManager* manager = GetDocumentManager();
    if (!manager) return true;
    // The vector is a copy, so a ledger leaving the manager's list does not upset the loop. The
    // first refusal stops it; ledgers closed before that stay closed.
    for (wxDocument* other : manager->GetDocumentsVector())
        if (other != this && !CloseLedger(other)) return false;
    return true;
}

bool TallybookDocument::OnNewDocument() {
    if (!CloseOtherLedgers()) return false;
    if (!platform::ui::Document::OnNewDocument()) return false;
    ledger_.OnNewDocument();
    UpdateAllViews();
    return true;
}

bool TallybookDocument::OnCreate(const wxString& path, long flags) {
    if (!(flags & wxDOC_NEW)) {
        if (!CloseOtherLedgers() || !ReadLedger(path)) return false;
        readFile_ = path;
    }
    return platform::ui::Document::OnCreate(path, flags);
}

bool TallybookDocument::OnOpenDocument(const wxString& file) {
    return platform::ui::Document::OnOpenDocument(file) && ledger_.totalCount >= 0;
}

bool TallybookDocument::DoOpenDocument(const wxString& file) {
    // Good for one open only: once the path is cleared, a later open of the same file reads it
    // again.
    if (!readFile_.empty() && readFile_ == file) {
        readFile_.clear();
        return true;
    }
    return ReadLedger(file);
}

bool TallybookDocument::ReadLedger(const wxString& file) {
    const std::string path = file.utf8_string();
    std::error_code error;
    // A folder opens as a stream that reads nothing.
    const bool folder = std::filesystem::is_directory(path, error);
    std::ifstream in;
    if (!folder) in.open(path, std::ios::binary);
    if (folder || !in) {
        // errno tells a missing file from one that cannot be opened. For a folder no open was
        // tried, so errno is not consulted.
        Report(!folder && errno == ENOENT ? texts::file_not_found(ShownPath(file)) : texts::file_read_failed(ShownPath(file)));
        return false;
    }
    if (!ledger_.Load(in, ShownPath(file))) return false;
    // Reaching the end of the file does not set badbit; only a failed read does.
    if (in.bad()) {
        Report(texts::file_read_failed(ShownPath(file)));
        return false;
    }
    Modify(false);
    return true;
}

bool TallybookDocument::DoSaveDocument(const wxString& file) {
    // Built in memory first, so a ledger that Store refuses leaves the file on disk untouched.
    std::ostringstream out;
    if (!ledger_.Store(out, ShownPath(file))) return false;
    if (!platform::replace_file(file.utf8_string(), out.str(), 0644)) {
        Report(texts::file_write_failed(ShownPath(file)));
        return false;
    }
    Modify(false);
    return true;
}

} // namespace tallybook
