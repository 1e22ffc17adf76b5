/*
 * Converts text between CP932 bytes and the toolkit's wxString, passing through UTF-8 on the way
 * in either direction.
 */
#include <platform/text_encoding.h>
#include <platform/ui/wx_text.h>

namespace platform::ui {

wxString to_wx(std::string_view cp932) {
    std::string utf8 = text::cp932_to_utf8(cp932);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::string from_wx(const wxString& text) {
    wxScopedCharBuffer utf8 = text.utf8_str();
    return text::utf8_to_cp932(std::string_view(utf8.data(), utf8.length()));
}

} // namespace platform::ui
