#pragma once
// The one conversion between the suite's text (code page 932) and the screen (wxString).
#include <wx/string.h>

#include <string>
#include <string_view>

namespace platform::ui {

wxString to_wx(std::string_view cp932);
std::string from_wx(const wxString& text);

} // namespace platform::ui
