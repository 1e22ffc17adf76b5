/*
 * Supplies the pieces the search dialogs' windows build on: a ready-made row of indicator
 * controls, a file picker and a warning box. None of them keeps state.
 */
#include "search/search_dialogs_controls.h"

#include "common/selection/selection_dialog.h"
#include <platform/message_box.h>
#include <platform/ui/wx_text.h>

#include <wx/filedlg.h>
#include <wx/sizer.h>

namespace chart {

wxSizer* IndicatorRow(common::selection::ControlBuilder& make, const char* label, int list,
                      const selection::ParameterControls& ids) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(make.Label(0, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(make.Choice(list), 0, wxRIGHT, 8);
    // Caption and units start empty but carry their own ids, so their text can be set later for
    // the chosen indicator.
    row->Add(make.Label(ids.caption, ""), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    for (int i = 0; i < 3; ++i) {
        row->Add(make.Edit(ids.edits[i]), 0, wxRIGHT, 2);
        row->Add(make.Label(ids.units[i], ""), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    }
    return row;
}

std::optional<std::string> BrowseExistingFile(wxWindow* parent, const std::string& current, const char* filter) {
    // The current text goes in as the default file name, with no separate default directory.
    wxFileDialog dialog(parent, wxEmptyString, wxEmptyString, platform::ui::to_wx(current), platform::ui::to_wx(filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling gives nullopt rather than an empty string, so callers can leave their edit
    // untouched.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return platform::ui::from_wx(dialog.GetPath());
}

void ExclaimBox(const std::string& text) {
    platform::message_box(text, common::selection::box_caption(), platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace chart
