#pragma once
// The text window: a child window over a `SimpleTextDoc`. Files are read and written as the
// CP932 bytes shown.
#include "child_frame.h"
#include "rules/simple_text_doc.h"

#include <platform/ui/font_description.h>
#include <platform/ui/printed_text.h>

#include <wx/mdi.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

namespace cordtmgr {

class TextEditor : public CorsprMDIChildWnd, public TextView {
public:
    // Tells the frame when it opens and closes (the download is off while one is open).
    using Watcher = std::function<void(TextEditor*, bool opened)>;
    TextEditor(wxMDIParentFrame* parent, wxMenuBar* menu, FrameCommand frame_command,
               const platform::ui::FontDescription& font, Watcher watcher);
    ~TextEditor() override;

    SimpleTextDoc& document() { return document_; }
    wxTextCtrl* edit() { return edit_; }
    // Reads a file's bytes; false when it cannot be read.
    bool open_file(const std::string& path);
    // Writes the text; false when it cannot be written.
    bool save_file(const std::string& path);
    const std::string& path() const { return path_; }
    bool modified() const { return edit_->IsModified(); }
    // The view font, shown and printed.
    void set_font(const platform::ui::FontDescription& font);
    // Whether the window may go: a changed text asks first whether to save it (Yes saves it, and
    // a save cancelled or failed keeps the window; Cancel keeps it).
    bool may_close();

    void insert_text(const std::string& text) override;
    void close_view() override { Close(); }

    // The file commands of menu 121 that concern this window.
    bool run_command(int command) override;

private:
    bool save_as();
    void send_mail();
    // The text as it prints now, in the view font.
    platform::ui::PrintedText& printed();

    wxTextCtrl* edit_;
    SimpleTextDoc document_;
    Watcher watcher_;
    std::string path_;
    platform::ui::PrintedText printed_;
};

// "ﾃｷｽﾄ ﾌｧｲﾙ (*.TXT)|*.txt|すべてのﾌｧｲﾙ (*.*)|*.*" of the file dialogs; the text pattern takes
// ".txt" in any case (GTK's patterns are case-sensitive).
wxString text_file_filter();

// The mail client when one exists (started by its absolute path), else empty.
std::string mail_program();

} // namespace cordtmgr
