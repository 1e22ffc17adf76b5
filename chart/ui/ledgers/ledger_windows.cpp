/*
 * Moves ledger data between files and an Archive, and tells the user when a file cannot be read,
 * decoded or written. Loading reads the bytes into memory before the caller's function takes them
 * apart; saving lets that function fill the archive first and touches the file only afterwards.
 * Those failures show a box and return false, so callers need no message of their own. The rest
 * gives the ledgers one shared environment and finds the wx views and windows they need.
 */
#include "ledgers/ledger_windows.h"

#include <platform/file_io.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace chart {

// Created at the first call and shared by the whole process, so what is set through one reference
// is seen by later callers.
LedgerWindowsEnvironment& LedgerWindowsEnvironment::Get() {
    static LedgerWindowsEnvironment environment;
    return environment;
}

// The profile is not owned: whoever sets the pointer must keep the object alive. Until it is set,
// callers get a fallback rather than a null.
const platform::Profile& LedgerWindowsEnvironment::Profile() const {
    static const platform::Profile fallback("Lumetra");
    return profile ? *profile : fallback;
}

namespace {

void report(const std::string& text) {
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace

namespace {

std::optional<std::string> ReadLedgerFile(const wxString& file) {
    namespace texts = platform::ui::framework_texts;
    const std::string path = platform::ui::from_wx(file);
    // The system call gets the path in UTF-8, while the message texts below take it unconverted.
    const int fd = ::open(platform::text::cp932_to_utf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report(errno == ENOENT ? texts::file_not_found(path) : texts::file_read_failed(path));
        return std::nullopt;
    }
    // The buffer has its full size from the start, and the loop ends when it is full or the file
    // is. A file of 5000 bytes yields its first 4096 without an error.
    std::string bytes(kLedgerFileLimit, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A signal can interrupt the read before any data arrives; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            report(texts::file_read_failed(path));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused zeros: after a 40-byte file 40 bytes remain. Otherwise a truncated file
    // would decode as zeros instead of raising endOfFile.
    bytes.resize(got);
    return bytes;
}

bool WriteLedgerFile(const wxString& file, const std::string& bytes) {
    const std::string path = platform::ui::from_wx(file);
    if (platform::replace_file(platform::text::cp932_to_utf8(path), bytes, 0644)) return true;
    report(platform::ui::framework_texts::file_write_failed(path));
    return false;
}

void ReportArchiveError(ArchiveException::Cause cause) {
    namespace texts = platform::ui::framework_texts;
    switch (cause) {
    case ArchiveException::badIndex:
        report(texts::ArchiveBadIndex);
        break;
    case ArchiveException::badSchema:
        report(texts::ArchiveBadSchema);
        break;
    case ArchiveException::endOfFile:
        report(texts::ArchiveEndOfFile);
        break;
    }
}

} // namespace

// If the archive throws midway, nothing here undoes what `serialize` has already set, so on false
// the caller must not rely on the document's contents.
bool LoadLedgerFile(const wxString& file, const std::function<void(Archive&)>& serialize) {
    const auto bytes = ReadLedgerFile(file);
    if (!bytes) return false;
    Archive ar(*bytes);
    try {
        serialize(ar);
    } catch (const ArchiveException& e) {
        ReportArchiveError(e.cause());
        return false;
    }
    return true;
}

bool SaveLedgerFile(const wxString& file, const std::function<void(Archive&)>& serialize) {
    Archive ar;
    serialize(ar);
    return WriteLedgerFile(file, ar.bytes());
}

void WarnLedger(const char* text) {
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

// Compares addresses only, so `view` must be the address of the platform View object itself; a
// pointer to another base of the same table may differ and find nothing.
wxView* FindDocView(wxDocument& document, const void* view) {
    if (!view) return nullptr;
    for (wxView* candidate : document.GetViewsVector()) {
        auto* docView = dynamic_cast<platform::ui::DocView*>(candidate);
        if (docView && &docView->view() == view) return candidate;
    }
    return nullptr;
}

// Takes the first view that has a frame, then the application's top window. The result is null
// when there is no application object.
wxWindow* LedgerDialogParent(wxDocument& document) {
    for (wxView* view : document.GetViewsVector())
        if (view->GetFrame()) return view->GetFrame();
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace chart
