/*
 * Builds three dialogs: the settings, the code for a received name, and an error message. The
 * settings dialog fills its controls from a SettingsForm and on OK collects them into another, so
 * the rules stay in that type and the dialog only moves values. The name dialog leads its buttons,
 * Enter, Escape and closing to on_register() and on_refuse(), which alone end it, leaving code_
 * set or empty as the result. Each constructor makes its controls, lays them out and fits the
 * window to them.
 */
#include "moji_dialogs.h"

#include "moji_texts.h"

#include <platform/message_box.h>
#include <platform/private_profile.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace cormoji {

using platform::ui::from_wx;
using platform::ui::to_wx;
using platform::ui::wx_id;

namespace {

enum ControlId {
    Port = 203,
    HardwareList = 204,
    Station = 205,
    Channel = 206,
    Programs = 207,
    ReceivedName = 208,
    Code = 209,
    Message = 214,
};

// Lines of at most `width` pixels made of whole pieces: a piece moves to the next line whole
// (the toolkit's own wrap would split a word between any two characters); "\n" breaks the line.
wxString wrap_pieces(wxWindow* window, const std::vector<wxString>& pieces, int width) {
    // Pieces are joined until the next would pass the width. A piece wider than the limit still
    // goes on an empty line and runs over, and the last line gets no break.
    wxString result, line;
    for (const wxString& piece : pieces) {
        if (piece == "\n") {
            result += line + "\n";
            line.clear();
            continue;
        }
        if (!line.empty() && window->GetTextExtent(line + piece).x > width) {
            result += line + "\n";
            line.clear();
        }
        line += piece;
    }
    return result + line;
}

// The note on changing registered names: the settings file by its name and where it is, the
// path wrapping after a folder's "/".
wxString edit_names_note(wxWindow* window, int width) {
    std::vector<wxString> pieces;
    for (const char* word : {"   いったん", "登録した", "銘柄名を", "変更・削除", "したい", "場合は、", "設定", "ﾌｫﾙﾀﾞの ",
                             "CorMoji.ini ", "ﾌｧｲﾙを", "ﾜｰﾌﾟﾛ･ｴﾃﾞｨﾀ", "などで", "直接", "編集して", "ください。", "\n"})
        pieces.push_back(to_wx(word));
    const wxString path = wxString::FromUTF8(platform::private_profile::settings_file("CorMoji.ini"));
    wxString folder;
    // A path /home/a/CorMoji.ini gives the pieces /, home/ and a/, and after the loop the rest,
    // CorMoji.ini.
    for (wxUniChar c : path) {
        folder += c;
        if (c == '/') {
            pieces.push_back(folder);
            folder.clear();
        }
    }
    pieces.push_back(folder);
    return wrap_pieces(window, pieces, width);
}

wxArrayString strings(const std::vector<std::string>& list) {
    wxArrayString out;
    for (const std::string& s : list)
        out.Add(to_wx(s));
    return out;
}

wxStaticText* label(wxWindow* parent, const char* text) {
    return new wxStaticText(parent, wxID_ANY, to_wx(text));
}

// Lead bytes of two-byte characters in Shift_JIS. A second byte can fall in the same ranges, so
// the test holds only for a byte known to start a character.
bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

// Shortens the name to at most 31 bytes without splitting a two-byte character: sixteen of them,
// 32 bytes, are cut to fifteen, 30 bytes. The walk starts at the first byte because only from
// there is it known where each character begins.
std::string shown_name(const std::string& name) {
    std::size_t end = 0;
    while (end < name.size()) {
        const std::size_t width = is_lead_byte(static_cast<unsigned char>(name[end])) ? 2 : 1;
        if (end + width > 31) break;
        end += width;
    }
    // A lone lead byte at the end counts as two and puts end one past the size, hence the minimum.
    return name.substr(0, std::min(end, name.size()));
}

SettingsDialog::SettingsDialog(wxWindow* parent, const MojiSettings& settings)
    : wxDialog(parent, 103, to_wx(texts::SettingsCaption)), settings_(settings) {
    const SettingsForm form = SettingsForm::from(settings.properties());
    hardware_ = new wxChoice(this, wx_id(HardwareList), wxDefaultPosition, wxDefaultSize,
                             strings(SettingsForm::hardware_choices()));
    port_ = new wxComboBox(this, wx_id(Port), to_wx(form.port), wxDefaultPosition, wxDefaultSize,
                           strings(SettingsForm::port_choices()));
    station_ = new wxChoice(this, wx_id(Station), wxDefaultPosition, wxDefaultSize,
                            strings(SettingsForm::station_choices()));
    channel_ = new wxChoice(this, wx_id(Channel), wxDefaultPosition, wxDefaultSize,
                            strings(SettingsForm::channel_choices()));
    programs_ = new wxComboBox(this, wx_id(Programs), to_wx(form.programs), wxDefaultPosition, wxSize(260, -1),
                               strings(SettingsForm::program_choices()));
    // from() has bounded these by the same lists the controls were filled from, so each selection
    // exists.
    hardware_->SetSelection(form.hardware);
    station_->SetSelection(form.station);
    channel_->SetSelection(form.channel);
    // A combo box's initial text is matched against its entries: set it again as it is.
    port_->SetValue(to_wx(form.port));
    programs_->SetValue(to_wx(form.programs));

    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    grid->Add(label(this, "ﾊｰﾄﾞｳｪｱ(&H)："), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(hardware_, 0, wxEXPAND);
    grid->Add(label(this, "&RS-232Cﾎﾟｰﾄ："), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(port_, 0, wxEXPAND);
    grid->Add(label(this, "放送事業者(&B)："), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(station_, 0, wxEXPAND);
    grid->Add(label(this, "放送ﾁｬﾝﾈﾙ(&C)："), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(channel_, 0, wxEXPAND);
    grid->Add(label(this, "番組(&P)："), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(programs_, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, to_wx("ｷｬﾝｾﾙ")), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 12);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);

    hardware_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { enable_line_controls(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_ok(); }, wxID_OK);
    // SetSelection sends no choice event, so the state that fits the stored hardware is set here.
    enable_line_controls();
    CentreOnScreen();
    Raise();
}

// The broadcaster list isn't switched: it stays usable with every hardware choice, the saved file
// included.
void SettingsDialog::enable_line_controls() {
    const bool enabled = SettingsForm::line_controls_enabled(hardware_->GetSelection());
    port_->Enable(enabled);
    channel_->Enable(enabled);
    programs_->Enable(enabled);
}

void SettingsDialog::on_ok() {
    SettingsForm form;
    form.hardware = hardware_->GetSelection();
    form.port = from_wx(port_->GetValue());
    form.station = station_->GetSelection();
    form.channel = channel_->GetSelection();
    form.programs = from_wx(programs_->GetValue());
    // A failed write is told to the user, but the dialog closes with OK all the same.
    if (!settings_.write_properties(form.properties()))
        platform::message_box("設定を " + settings_.file() + " に保存できませんでした。", texts::Caption,
                              platform::MbButtons::Ok, platform::MbIcon::Warning);
    EndModal(wxID_OK);
}

NameDialog::NameDialog(wxWindow* parent, const std::string& name)
    : wxDialog(parent, 104, to_wx(texts::NameCaption), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("受信した銘柄名に対応するコードを入力してください。"));
    auto* fields = new wxFlexGridSizer(2, 6, 8);
    fields->Add(label(this, "受信した銘柄名："), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(new wxTextCtrl(this, wx_id(ReceivedName), to_wx(shown_name(name)), wxDefaultPosition, wxSize(220, -1),
                               wxTE_READONLY),
                0, wxEXPAND);
    fields->Add(label(this, "銘柄コード(&C)："), 0, wxALIGN_CENTER_VERTICAL);
    // Without wxTE_PROCESS_ENTER the box would send no wxEVT_TEXT_ENTER, the event bound to
    // on_register() below.
    code_edit_ = new wxTextCtrl(this, wx_id(Code), wxEmptyString, wxDefaultPosition, wxSize(80, -1),
                                wxTE_PROCESS_ENTER);
    fields->Add(code_edit_);
    group->Add(fields, 0, wxALL, 6);

    auto* choices = new wxFlexGridSizer(2, 6, 12);
    auto* register_button = new wxButton(this, wxID_OK, to_wx("登録する(&R)"));
    auto* refuse_button = new wxButton(this, wxID_CANCEL, to_wx("登録しない(&U)"));
    register_button->SetDefault();
    choices->Add(register_button, 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(label(this, "銘柄名を登録し、\n今回以降、ﾃﾞｰﾀを取り込みます。"));
    choices->Add(refuse_button, 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(label(this, "銘柄名を登録せず、\n今回はこの銘柄のﾃﾞｰﾀを破棄します。"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND | wxALL, 10);
    top->Add(choices, 0, wxLEFT | wxRIGHT, 16);
    top->Add(label(this, "※現在のﾊﾞｰｼﾞｮﾝでは、ﾃﾞｰﾀﾍﾞｰｽにはこの銘柄名では登録されません。"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    top->Add(new wxStaticText(this, wxID_ANY, edit_names_note(this, 420)), 0, wxALL, 10);
    SetSizerAndFit(top);

    // The two button handlers don't skip the event, so wxDialog's own handling, which would end
    // the dialog at once, doesn't run: an unusable code or a withdrawn refusal keeps it open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_register(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_refuse(); }, wxID_CANCEL);
    code_edit_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { on_register(); });
    // Escape and the close box ask as the second button does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The close is vetoed first because the user may still decide to stay; on_refuse() ends
        // the dialog itself once the refusal is confirmed.
        if (event.CanVeto()) event.Veto();
        on_refuse();
    });
    // Turns off the toolkit's own Escape handling, so that the key leads to on_refuse() through
    // the hook below and nowhere else.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Other keys must be skipped on, or typing into the code box would stop working.
        if (event.GetKeyCode() == WXK_ESCAPE)
            on_refuse();
        else
            event.Skip();
    });
    CentreOnScreen();
    Raise();
    code_edit_->SetFocus();
    wxBell();
}

// A negative result of parse_code marks an unusable entry: the range is shown and the focus goes
// back to the box for another attempt.
void NameDialog::on_register() {
    const int code = parse_code(from_wx(code_edit_->GetValue()));
    if (code < 0) {
        platform::message_box(texts::CodeRange, texts::Caption, platform::MbButtons::Ok, platform::MbIcon::None);
        code_edit_->SetFocus();
        return;
    }
    code_ = code;
    EndModal(wxID_OK);
}

// Any answer but Yes returns to the dialog with the typed text kept; Yes ends it with no code set.
void NameDialog::on_refuse() {
    if (platform::message_box(texts::DiscardName, texts::Caption, platform::MbButtons::YesNo,
                              platform::MbIcon::Question, 1) != platform::MbAnswer::Yes)
        return;
    code_.reset();
    EndModal(wxID_CANCEL);
}

// No handler is bound to OK, as wxDialog itself ends the dialog for wxID_OK. The message sits in a
// read-only multi-line box, so a long one can be scrolled and copied.
ErrorDialog::ErrorDialog(wxWindow* parent, const std::string& message)
    : wxDialog(parent, 109, to_wx(texts::ErrorCaption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxTextCtrl(this, wx_id(Message), to_wx(message), wxDefaultPosition, wxSize(460, 150),
                            wxTE_MULTILINE | wxTE_READONLY),
             1, wxEXPAND | wxALL, 10);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnScreen();
    Raise();
    // Otherwise the text box, created first, could take the focus and with it the keys.
    ok->SetFocus();
    wxBell();
}

} // namespace cormoji
