#pragma once
// A static text whose label breaks into lines no wider than a width where Japanese text may break
// (between phrases, never inside a word: platform/ui/line_breaks.h). The toolkit's own wrapping
// breaks between any two Japanese characters ("くだ" / "さい"); this label gives it lines that
// already fit.
#include <wx/stattext.h>

namespace platform::ui {

class PhraseLabel : public wxStaticText {
public:
    PhraseLabel(wxWindow* parent, wxWindowID id, const wxString& label, int width);
    void SetLabel(const wxString& label) override;

private:
    int width_;
};

} // namespace platform::ui
