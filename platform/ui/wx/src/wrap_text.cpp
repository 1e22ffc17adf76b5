// Text broken into lines of a measured width, for Japanese text that has no blanks to break at.
#include <platform/ui/app.h>

#include <wx/dcmemory.h>

namespace platform::ui {

wxString wrap_text(wxWindow* window, const wxString& text, int width) {
    // Measured on a memory DC in the window's font: a dialog may not have its widget yet (the
    // message box makes its own when it is shown).
    wxMemoryDC measuring;
    measuring.SetFont(window->GetFont());
    wxString result, line;
    for (wxUniChar c : text) {
        if (c == '\n') {
            result += line + "\n";
            line.clear();
            continue;
        }
        if (!line.empty() && measuring.GetTextExtent(line + c).x > width) {
            result += line + "\n";
            line.clear();
        }
        line += c;
    }
    return result + line;
}

} // namespace platform::ui
