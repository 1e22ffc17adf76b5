/*
 * Keeps one editable text in an MDI child window and carries out the file, mail and print commands
 * on it. The text lives in the wxTextCtrl alone, and the control's modified flag together with
 * path_ decides what closing, saving and mailing do. Opening and saving set path_ and the title
 * and clear the flag. Frame commands come in through run_command, and document text through
 * insert_text, since the window attaches itself to document_ as its view.
 */
#include "text_window.h"

#include <engine/command_ids.h>

#include <platform/file_io.h>
#include <platform/message_box.h>
#include <platform/paths.h>
#include <platform/process.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/view_printout.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/filedlg.h>
#include <wx/sizer.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace cordtmgr {

namespace commands = datamanager::commands;
using platform::ui::from_wx;
using platform::ui::to_wx;

void TextEditor::insert_text(const std::string& text) {
    // WriteText inserts at the caret and leaves the rest of the text alone. Update then repaints
    // at once instead of waiting for the event loop.
    edit_->WriteText(to_wx(text));
    Update();
}

namespace {
std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // "/a/b.txt" gives "b.txt". An empty path gives an empty name, which save_as relies on for an
    // untitled window.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

wxString text_file_filter() {
    std::string patterns;
    // Each value of bits is one mix of cases: bit i raises the letter at 2 + i, just past "*.". So
    // 0 gives "*.txt" and 5 gives "*.TxT".
    for (int bits = 0; bits < 8; ++bits) {
        std::string p = "*.txt";
        for (int i = 0; i < 3; ++i)
            if (bits & (1 << i)) p[2 + i] = static_cast<char>(p[2 + i] - 'a' + 'A');
        patterns += (patterns.empty() ? "" : ";") + p;
    }
    return to_wx("ﾃｷｽﾄ ﾌｧｲﾙ (*.TXT)|" + patterns + "|すべてのﾌｧｲﾙ (*.*)|*");
}

std::string mail_program() {
    // The first path that this user may execute wins. An empty result makes send_mail do nothing.
    for (const char* path : {"/usr/bin/xdg-email", "/usr/local/bin/xdg-email"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

TextEditor::TextEditor(wxMDIParentFrame* parent, wxMenuBar* menu, FrameCommand frame_command,
                       const platform::ui::FontDescription& font, Watcher watcher)
    : CorsprMDIChildWnd(parent, to_wx("無題"), menu, std::move(frame_command)), watcher_(std::move(watcher)) {
    // Made at the size it is going to fill, as the views are (GTK lays out the scroll bars of a
    // smaller one in less than no room).
    edit_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, GetClientSize(),
                           wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL);
    // Needs edit_ to exist already, as it sets the control's font too.
    set_font(font);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit_, 1, wxEXPAND);
    SetSizer(sizer);
    document_.attach(this);
    // Called last of the set-up steps on the control, so the watcher gets a window whose edit_ is
    // ready. The test matters because calling an empty std::function throws.
    if (watcher_) watcher_(this, true);
    // Every way one window closes (its close command, its tab's button, Ctrl+F4) asks first.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be vetoed skips the question, since a Cancel could not be honoured.
        if (event.CanVeto() && !may_close()) {
            event.Veto();
            return;
        }
        // Passes the event on to the next handler; without it the handling would end here with the
        // window still open.
        event.Skip();
    });
}

bool TextEditor::may_close() {
    if (!modified()) return true;
    switch (platform::message_box(platform::ui::framework_texts::ask_to_save(from_wx(GetTitle())), {},
                                  platform::MbButtons::YesNoCancel, platform::MbIcon::Warning)) {
    case platform::MbAnswer::No:
        return true;
    case platform::MbAnswer::Yes:
        // save_as reports its own failure, so the message below belongs to the direct save alone.
        if (path_.empty()) return save_as();
        if (save_file(path_)) return true;
        platform::message_box("ファイルを保存できません。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        return false;
    // Cancel, or an answer of another kind, keeps the window.
    default:
        return false;
    }
}

void TextEditor::set_font(const platform::ui::FontDescription& font) {
    edit_->SetFont(platform::ui::to_wx_font(font));
    printed_.set_font(platform::ui::view_font_of(font));
}

// Copies the control's text anew on each call. The reference is to the one member, so a later call
// replaces the text an earlier caller was given.
platform::ui::PrintedText& TextEditor::printed() {
    printed_.set_text(from_wx(edit_->GetValue()));
    return printed_;
}

TextEditor::~TextEditor() {
    // Detached first, so that document_, which is destroyed after this body, no longer points at a
    // view that is going away.
    document_.attach(nullptr);
    if (watcher_) watcher_(this, false);
}

bool TextEditor::open_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Text put into the edit before its first layout has GTK lay out its scroll bars in less
    // than no room (GTK-CRITICAL): a window not yet on the screen takes it once it is.
    auto fill = [this, text = to_wx(bytes)] {
        // The lambda owns its copy of the text because CallAfter runs it after open_file has
        // returned. ChangeValue, unlike SetValue, sends no text event.
        edit_->ChangeValue(text);
        // Clears the modified flag, so a text just loaded does not bring up the save question.
        edit_->DiscardEdits();
    };
    if (IsShownOnScreen())
        fill();
    else
        CallAfter(fill);
    path_ = path;
    SetTitle(to_wx(base_name(path)));
    return true;
}

bool TextEditor::save_file(const std::string& path) {
    // A save cut short leaves the old file whole.
    if (!platform::replace_file(path, from_wx(edit_->GetValue()), platform::DocumentMode)) return false;
    // Reached only after a successful write: a failed save leaves the flag, path and title as they
    // were.
    edit_->DiscardEdits();
    path_ = path;
    SetTitle(to_wx(base_name(path)));
    return true;
}

bool TextEditor::save_as() {
    wxFileDialog dialog(this, to_wx("名前を付けて保存"), wxString(), to_wx(base_name(path_)), text_file_filter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Cancelling returns false without a message. may_close treats that like a failed save and
    // keeps the window.
    if (dialog.ShowModal() != wxID_OK) return false;
    if (save_file(from_wx(dialog.GetPath()))) return true;
    platform::message_box("ファイルを保存できません。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
    return false;
}

void TextEditor::send_mail() {
    std::string program = mail_program();
    if (program.empty()) return;
    std::string file = path_;
    // A saved, unchanged text is attached from its own file. Otherwise a copy is written, and
    // path_ and the modified flag stay untouched, so the window still counts as unsaved.
    if (file.empty() || modified()) {
        // Unsaved text goes in a file of the private temporary folder first.
        std::string dir = platform::paths::temp_dir();
        if (dir.empty()) return;
        file = platform::paths::join(dir, "mailtext.txt");
        std::string bytes = from_wx(edit_->GetValue());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out a write error before the mail program is started with the file.
        if (!out.flush()) return;
    }
    platform::Process::start(program, {"xdg-email", "--attach", file});
}

// True means the command was one of this window's, even if a save failed or was cancelled; false
// leaves it to the caller.
bool TextEditor::run_command(int command) {
    switch (command) {
    case commands::FileClose:
        // Raises the close event, so the handler bound in the constructor asks about unsaved text.
        Close();
        return true;
    case commands::FileSave:
        if (path_.empty())
            save_as();
        else if (!save_file(path_))
            platform::message_box("ファイルを保存できません。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        return true;
    case commands::FileSaveAs:
        save_as();
        return true;
    case commands::SendMail:
        send_mail();
        return true;
    // Printed through the views' print path, in the view font, with the program's page header.
    case commands::Print:
        platform::ui::print_view(*this, printed(), GetTitle(), true);
        return true;
    case commands::PrintPreview:
        platform::ui::preview_view(*this, printed(), GetTitle());
        return true;
    case commands::PrintSetup:
        platform::ui::printer_setup(this);
        return true;
    }
    return false;
}

} // namespace cordtmgr
