#pragma once
// Text windows: `SimpleTextDoc` is an output stream whose text `flush` puts into its window at
// the caret; `TextEditor` is the child window with the text. Files are read and written as
// the CP932 bytes shown.
#include <wx/mdi.h>
#include <wx/textctrl.h>

#include <functional>
#include <sstream>
#include <string>

namespace cordtmgr {

class TextEditor;

class SimpleTextDoc : public std::ostringstream {
public:
    SimpleTextDoc() = default;
    // Puts the gathered text into the window; without a window the stream goes bad and
    // later text is dropped. The stream is empty afterwards.
    virtual void flush();
    virtual void flush_and_close();

    void attach(TextEditor* view) { view_ = view; }
    TextEditor* view() const { return view_; }

private:
    TextEditor* view_ = nullptr;
};

class TextEditor : public wxMDIChildFrame {
public:
    // Tells the frame when it opens and closes (the download is off while one is open).
    using Watcher = std::function<void(TextEditor*, bool opened)>;
    TextEditor(wxMDIParentFrame* parent, const wxFont& font, Watcher watcher);
    ~TextEditor() override;

    SimpleTextDoc& document() { return document_; }
    wxTextCtrl* edit() { return edit_; }
    // Reads a file's bytes; false when it cannot be read.
    bool open_file(const std::string& path);
    // Writes the text; false when it cannot be written.
    bool save_file(const std::string& path);
    const std::string& path() const { return path_; }
    bool modified() const { return edit_->IsModified(); }
    void set_font(const wxFont& font) { edit_->SetFont(font); }

    static void page_setup(wxWindow* parent);
    // The file commands of menu 121 that concern this window; false when not handled.
    bool run_command(int command);

private:
    bool save_as();
    void send_mail();

    wxTextCtrl* edit_;
    SimpleTextDoc document_;
    Watcher watcher_;
    std::string path_;
};

// The mail client when one exists (started by its absolute path), else empty.
std::string mail_program();

} // namespace cordtmgr
