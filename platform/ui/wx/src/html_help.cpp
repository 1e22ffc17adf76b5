#include <platform/message_box.h>
#include <platform/paths.h>
#include <platform/text_encoding.h>
#include <platform/ui/html_help.h>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>

#include <cstdio>

namespace platform::ui {
namespace {

class WxHelpViewer : public HelpViewer {
public:
    WxHelpViewer() {
        // A book is a zip archive: the controller reads it through wx's archive file system,
        // which nothing registers by itself.
        static const bool archives_readable = [] {
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
            return true;
        }();
        (void)archives_readable;
    }
    bool open(const std::string& book) override {
        if (!wxFileExists(wxString::FromUTF8(book))) return false;
        return controller_.AddBook(wxFileName(wxString::FromUTF8(book)));
    }
    bool show_context(unsigned long id) override {
        // The controller would open its window even for a topic the book lacks (and over a
        // modal dialog keep it modal until closed) before the gap could be reported.
        const wxHtmlHelpDataItems& contents = controller_.GetHelpData()->GetContentsArray();
        bool known = false;
        for (std::size_t i = 0; i < contents.size(); ++i)
            known = known || static_cast<unsigned long>(contents[i].id) == id;
        return known && controller_.Display(static_cast<int>(id));
    }
    bool show_contents() override { return controller_.DisplayContents(); }

private:
    wxHtmlHelpController controller_{wxHF_DEFAULT_STYLE};
};

} // namespace

std::unique_ptr<HelpViewer> make_wx_help_viewer() {
    return std::make_unique<WxHelpViewer>();
}

HtmlHelp::HtmlHelp(std::unique_ptr<HelpViewer> viewer, std::string book)
    : viewer_(std::move(viewer)), book_(std::move(book)) {
    if (book_.empty()) book_ = paths::program_path() + ".htb";
}

HtmlHelp::~HtmlHelp() = default;

bool HtmlHelp::request(unsigned command, unsigned long data) {
    if (!viewer_) viewer_ = make_wx_help_viewer();
    bool shown = false;
    if (command == HelpContext || command == HelpContents || command == HelpFinder) {
        if (!opened_) opened_ = viewer_->open(book_);
        if (opened_) shown = command == HelpContext ? viewer_->show_context(data) : viewer_->show_contents();
    }
    if (shown) return true;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, ": %u, 0x%lx", command, data);
    message_box("その項目にはヘルプがありません。\n" + text::utf8_to_cp932(book_) + numbers, "ヘルプの不備",
                MbButtons::Ok, MbIcon::Question);
    return false;
}

} // namespace platform::ui
