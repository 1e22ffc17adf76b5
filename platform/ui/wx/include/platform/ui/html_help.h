#pragma once
// Help requests of frames and dialogs, routed to the program's HTML help book: the program's
// path with ".htb" appended (a wx HTML help book; no .chm viewer exists here). A command the
// book cannot serve, or a missing book or topic, is reported in the box "ヘルプの不備".
// Context ids are the "ID" parameters of the book's contents file; its pages are read as HTML
// when named .html (wx reads a page named .htm inside a book as plain text).
#include <memory>
#include <string>

namespace platform::ui {

enum HelpCommand : unsigned { HelpContext = 1, HelpContents = 3, HelpFinder = 11 };

// The context id of a window's help is this base plus the window's resource id (its menu or
// dialog).
inline constexpr unsigned long kHelpResourceBase = 0x20000;

// What shows a help book; the wx controller in programs, a fake in tests.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual bool open(const std::string& book) = 0;
    virtual bool show_context(unsigned long id) = 0;
    virtual bool show_contents() = 0;
};

class HtmlHelp {
public:
    // The default viewer is wxHtmlHelpController; the book defaults to the program's path + ".htb".
    explicit HtmlHelp(std::unique_ptr<HelpViewer> viewer = {}, std::string book = {});
    ~HtmlHelp();
    const std::string& book() const { return book_; }
    // Serves one request; false (after the message box) when it could not be served.
    bool request(unsigned command, unsigned long data);

private:
    std::unique_ptr<HelpViewer> viewer_;
    std::string book_;
    bool opened_ = false;
};

// The controller-backed viewer (needs a running wx application).
std::unique_ptr<HelpViewer> make_wx_help_viewer();

} // namespace platform::ui
