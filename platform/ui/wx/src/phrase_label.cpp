#include <platform/ui/phrase_label.h>

#include <platform/ui/line_breaks.h>
#include <platform/ui/wx_text.h>

#include <wx/dcmemory.h>

namespace platform::ui {

namespace {

wxString broken(wxWindow* window, const wxString& label, int width) {
    // Measured on a memory DC in the window's font, as the label will be drawn.
    wxMemoryDC measuring;
    measuring.SetFont(window->GetFont());
    const auto lines = break_lines(from_wx(label), width, [&](std::string_view text) {
        return measuring.GetTextExtent(to_wx(std::string(text))).x;
    });
    wxString result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) result += '\n';
        result += to_wx(lines[i]);
    }
    return result;
}

} // namespace

PhraseLabel::PhraseLabel(wxWindow* parent, wxWindowID id, const wxString& label, int width)
    : wxStaticText(parent, id, wxString()), width_(width) {
    SetLabel(label);
}

void PhraseLabel::SetLabel(const wxString& label) {
    const wxString lines = broken(this, label, width_);
    // The text's own lines are never wider than the width: the toolkit has nothing to wrap.
    if (GetLabel() != lines) wxStaticText::SetLabel(lines);
}

} // namespace platform::ui
