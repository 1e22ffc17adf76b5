#pragma once
// Buttons speak the suite's language in every dialog and box of every program: OK, キャンセル,
// はい, いいえ, 適用, ヘルプ (and 閉じる, 開く, 保存 where GTK's own dialogs have them), never
// wx's or GTK's English defaults. Set once here, for the three places such labels come from:
// wx's stock labels (a button made with wxID_CANCEL and no label, the buttons of a property
// sheet or a button sizer), GTK's stock items (which wx shows for those ids on GTK 3), and the
// buttons GTK's own dialogs make (file, font, colour, print).
#include <wx/string.h>

#include <vector>

class wxWindow;

namespace platform::ui {

// The suite's label for a framework button id (wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO,
// wxID_APPLY, wxID_HELP, wxID_CLOSE); empty for any other id.
wxString button_label(int wx_id);

// Installs the labels for the whole process; App::OnInit calls it (once is enough, more is
// harmless). Needs the toolkit up.
void install_button_labels();

// The texts the buttons of a window show on screen, in the order of its widget tree: what the
// user reads, whatever the labels wx holds (test probes and tests read it).
std::vector<wxString> shown_button_texts(wxWindow* window);

} // namespace platform::ui
