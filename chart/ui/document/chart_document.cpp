/*
 * Carries calls between the wxWidgets document framework and ChartDoc in both directions: new,
 * open, save, close and view list changes go down to doc_, and its requests for a title, a sheet
 * or a table frame come back through the host methods. Shared settings come from one process-wide
 * environment. Its preferences and series maker are read when a document is constructed, so they
 * must be installed before that; the pages and callbacks are looked up at each use. Failed opens
 * and saves end in a message box and a false result.
 */
#include "document/chart_document.h"

#include <platform/file_io.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace chart::document {

wxIMPLEMENT_DYNAMIC_CLASS(ChartDocument, platform::ui::Document);

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
ChartDocumentEnvironment& environment_storage() {
    static ChartDocumentEnvironment environment;
    return environment;
}

// Without the shell's preferences (a document made outside the program) nothing is asked.
struct NoPreferences : ChartDocPreferences {
    int PendingKind() const override { return 0; }
    int NoAskChartStep() const override { return 1; }
    int ChartStep() const override { return 0; }
    bool ConfirmModification() const override { return false; }
    bool ReplaceName() const override { return false; }
    bool ReplaceNameWithCode() const override { return false; }
    void SetUseBarchart(bool) override {}
};

ChartDocPreferences& preferences_of(const ChartDocumentEnvironment& environment) {
    static NoPreferences none;
    // The fallback is static because a reference to it leaves this function.
    return environment.preferences ? *environment.preferences : none;
}

const char* cause_text(ArchiveException::Cause cause) {
    switch (cause) {
    case ArchiveException::badIndex:
        return platform::ui::framework_texts::ArchiveBadIndex;
    case ArchiveException::badSchema:
        return platform::ui::framework_texts::ArchiveBadSchema;
    case ArchiveException::endOfFile:
        // Leaving the switch gives the end-of-file text, which also covers a value outside the
        // named causes.
        break;
    }
    return platform::ui::framework_texts::ArchiveEndOfFile;
}

void report(const std::string& text) {
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

wxWindow* sheet_parent() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

// The cast to ChartDocHost is made here because the base is private: make_unique could not do the
// conversion itself.
ChartDocument::ChartDocument()
    : doc_(std::make_unique<ChartDoc>(preferences_of(Environment()), static_cast<ChartDocHost&>(*this),
                                      Environment().maker)) {
    Bind(wxEVT_MENU, &ChartDocument::OnCommand, this, platform::ui::wx_id(ChartDoc::ViewTableCommand));
}

ChartDocument::~ChartDocument() {
    // Both are released in the destructor's body, while this object is still a complete
    // ChartDocument, so a host call made by doc_ on its way out would still find these overrides.
    seriesSheet_.reset();
    doc_.reset();
}

void ChartDocument::SetEnvironment(ChartDocumentEnvironment environment) {
    environment_storage() = std::move(environment);
}

ChartDocumentEnvironment& ChartDocument::Environment() {
    return environment_storage();
}

void ChartDocument::OnCommand(wxCommandEvent&) {
    OnViewTable();
}

bool ChartDocument::OnNewDocument() {
    // The framework names the new document first, so a title that ChartDoc sets afterwards is not
    // overwritten. If either step returns false, no document is created.
    if (!wxDocument::OnNewDocument()) return false;
    return doc_->OnNewDocument();
}

bool ChartDocument::OnSaveModified() {
    // ChartDoc decides whether to ask. Its AskSaveModified callback names the base class's
    // OnSaveModified explicitly, so it does not come back into this override.
    return doc_->SaveModified();
}

void ChartDocument::OnChangedViewList() {
    std::vector<DocViewLink> links;
    for (wxView* view : GetViewsVector()) {
        DocViewLink link;
        // The classifier is optional; without one, or when it leaves the pointer empty, the link
        // still gets its view below.
        if (Environment().classify) link = Environment().classify(*view);
        if (!link.view) link.view = view;
        links.push_back(link);
    }
    doc_->OnChangedViewList(links);
    // Must stay last: the framework deletes the document when its last view is gone, so no member
    // may be touched after this call.
    wxDocument::OnChangedViewList();
}

bool ChartDocument::DoOpenDocument(const wxString& file) {
    const std::string path = platform::ui::from_wx(file);
    // The path is held in code page 932 for the messages, while the system calls need the UTF-8
    // form.
    const std::string native = platform::text::cp932_to_utf8(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report(errno == ENOENT ? platform::ui::framework_texts::file_not_found(path)
                               : platform::ui::framework_texts::file_read_failed(path));
        return false;
    }
    std::string bytes;
    // The result is kept until the descriptor is closed, so a failed read does not leak it.
    const bool read = platform::read_all(fd, bytes);
    ::close(fd);
    if (!read) {
        report(platform::ui::framework_texts::file_read_failed(path));
        return false;
    }
    Archive ar(std::move(bytes));
    try {
        doc_->Load(ar);
    } catch (const ArchiveException& e) {
        report(cause_text(e.cause()));
        return false;
    } catch (const std::exception&) {
        // The series could not be made (the database failed): the file is not opened.
        report(platform::ui::framework_texts::file_read_failed(path));
        return false;
    }
    // Clears any modified mark left by loading, so an untouched chart does not count as changed.
    Modify(false);
    return true;
}

bool ChartDocument::DoSaveDocument(const wxString& file) {
    const std::string path = platform::ui::from_wx(file);
    if (!doc_->SaveFile(platform::text::cp932_to_utf8(path))) {
        report(platform::ui::framework_texts::file_write_failed(path));
        return false;
    }
    return true;
}

void ChartDocument::SetTitle(const std::string& title) {
    ShowTitle(title);
}

bool ChartDocument::AskChartStep(int& step, bool& noAskAgain) {
    // Without pages the answer is the same as Cancel.
    if (!Environment().pages) return false;
    return document::AskChartStep(sheet_parent(), *Environment().pages, step, noAskAgain, Environment().run);
}

bool ChartDocument::ShowSeriesSheet(SeriesSheetChoice& choice, int step) {
    if (!Environment().pages) return false;
    // The sheet copies the current runner when it is made; a runner installed later takes effect
    // after EndSeriesSheet has dropped this sheet.
    if (!seriesSheet_)
        seriesSheet_ = std::make_unique<SeriesSheet>(sheet_parent(), *Environment().pages, Environment().run);
    return seriesSheet_->Show(choice, step);
}

void ChartDocument::ActivateTableFrame(void* tableView) {
    // The pointer arrives as void*, so it must have been stored as a wxView*: a cast from void*
    // makes no adjustment for another base class.
    if (wxWindow* frame = static_cast<wxView*>(tableView)->GetFrame()) {
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(frame)) top->Iconize(false);
        frame->Raise();
        frame->SetFocus();
    }
}

void ChartDocument::CreateTableFrame() {
    if (Environment().createTableFrame) Environment().createTableFrame(*this);
}

void ChartDocument::DestroyTableFrame(void* tableView) {
    // Deleted when the toolkit is idle: the framework is still walking the view list. The view
    // takes its frame with it and, as the last view, the document; a view deleted meanwhile (all
    // views close) is left alone.
    wxWeakRef<wxView> view(static_cast<wxView*>(tableView));
    // Without an application object there is no queue to defer to, and the view is left in place.
    if (wxTheApp)
        wxTheApp->CallAfter([view] {
            if (view) delete view.get();
        });
}

} // namespace chart::document
