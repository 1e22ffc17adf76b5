/*
 * Builds the about box in its constructor: a drawn icon beside the product and version texts, with
 * an OK button below.
 */
#include "about_dialog.h"

#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace morvid {

using platform::ui::to_wx;

namespace {

// The about box's dialog id.
constexpr int ABOUT_BOX = 100;

} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, const std::string& caption, const std::string& product,
                     const std::string& version)
    : wxDialog(parent, platform::ui::wx_id(ABOUT_BOX), to_wx(caption)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxIcon icon = platform::ui::make_icon(wxColour(150, 40, 40), "M", 32);
    wxBitmap picture;
    picture.CopyFromIcon(icon);
    row->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxALL, 12);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, to_wx(product)), 0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(this, wxID_ANY, to_wx(version)));
    row->Add(texts, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    top->Add(row);
    // The stock id wxID_OK lets wxDialog close itself, so no handler is bound here.
    top->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 12);
    // Comes last because the dialog is sized to what the sizers hold by now; the window then owns
    // the sizer tree.
    SetSizerAndFit(top);
}

} // namespace morvid
