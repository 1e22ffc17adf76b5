/*
 * Connects the name-group rules object to the document framework. A path arrives as a toolkit
 * string, serves as code page 932 text in messages and is converted to UTF-8 for the file system.
 * Two callbacks carry changes back: one marks the document modified, the other refreshes its
 * views. A failed open or save shows a warning and returns false.
 */
#include "namegroup/name_group_document.h"

#include <platform/file_io.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/wx_text.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(NameGroupDocument, platform::ui::Document);

NameGroupDocument::NameGroupDocument() {
    doc_.onModified = [this] { Modify(true); };
    doc_.onUpdateViews = [this] { UpdateAllViews(); };
}

bool NameGroupDocument::OnNewDocument() {
    // The assignment replaces the whole object, callbacks included, so both are set again before
    // the framework goes on.
    doc_ = NameGroupDoc();
    doc_.onModified = [this] { Modify(true); };
    doc_.onUpdateViews = [this] { UpdateAllViews(); };
    return wxDocument::OnNewDocument();
}

bool NameGroupDocument::DoOpenDocument(const wxString& file) {
    const std::string path = platform::ui::from_wx(file);
    const std::string native = platform::text::cp932_to_utf8(path);
    std::error_code error;
    // A folder opens as a stream that reads nothing: it would show as an empty group.
    const bool folder = std::filesystem::is_directory(native, error);
    std::ifstream in;
    if (!folder) in.open(native, std::ios::binary);
    // errno is read only when an open was really tried; for a folder it would be left over from
    // some earlier call.
    if (folder || !in) {
        platform::message_box(!folder && errno == ENOENT ? platform::ui::framework_texts::file_not_found(path)
                                              : platform::ui::framework_texts::file_read_failed(path),
                              {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        return false;
    }
    doc_.Load(in, native);
    // Cleared after Load, so a change reported while reading does not leave a freshly opened file
    // modified.
    doc_.SetModified(false);
    return true;
}

bool NameGroupDocument::DoSaveDocument(const wxString& file) {
    const std::string path = platform::ui::from_wx(file);
    std::ostringstream out;
    // The content is complete in memory before the file on disk is touched.
    doc_.Save(out);
    if (!platform::replace_file(platform::text::cp932_to_utf8(path), out.str(), platform::DocumentMode)) {
        platform::message_box(platform::ui::framework_texts::file_write_failed(path), {}, platform::MbButtons::Ok,
                              platform::MbIcon::Warning);
        return false;
    }
    doc_.SetModified(false);
    return true;
}

} // namespace chart
