/*
 * Builds the desktop files' contents as strings and touches no disk; the installer writes what it
 * gets back. Text passes through an escaper for its format on the way in: desktop_value for key
 * lines, exec_argument before that for a command, xml_text for the menu and MIME documents. The
 * installer also rebuilds entries to recognise its own files by their text, so a change of output
 * here affects which older files it removes.
 */
#include "desktop_files.h"

namespace corvane_install {

// Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above, so they
// pass through unchanged.
std::string desktop_value(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string exec_argument(std::string_view argument) {
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        // A single '%' would start a field code such as %f; "50%" becomes "50%%".
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

namespace {

// Each item ends with ';', the last one too. A ';' inside an item is not escaped and would split
// it in two.
std::string list_value(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += desktop_value(item) + ";";
    return out;
}

} // namespace

std::string application_entry(const ApplicationEntry& entry) {
    std::string exec = exec_argument(entry.program);
    // Added after the quoting, since exec_argument would double the '%' and make it literal text.
    if (entry.takes_file) exec += " %f";
    std::string out = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    out += "Name=" + desktop_value(entry.name) + "\n";
    // The second of two escapings: a program /opt/a$b is "/opt/a\$b" after exec_argument and
    // "/opt/a\\$b" in the file.
    out += "Exec=" + desktop_value(exec) + "\n";
    if (!entry.icon.empty()) out += "Icon=" + desktop_value(entry.icon) + "\n";
    out += "Terminal=false\n";
    if (!entry.categories.empty()) out += "Categories=" + list_value(entry.categories) + "\n";
    if (!entry.mime_types.empty()) out += "MimeType=" + list_value(entry.mime_types) + "\n";
    return out;
}

std::string directory_entry(std::string_view name, std::string_view icon) {
    std::string out = "[Desktop Entry]\nType=Directory\nVersion=1.0\n";
    out += "Name=" + desktop_value(name) + "\n";
    if (!icon.empty()) out += "Icon=" + desktop_value(icon) + "\n";
    return out;
}

namespace {

// Quotes are escaped as well because mime_package puts results inside double-quoted attributes.
std::string xml_text(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The submenu shows entries by category alone, so `category` must equal one that application_entry
// wrote into their Categories line.
std::string group_menu(std::string_view menu_name, std::string_view directory_file, std::string_view category) {
    return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
           "<Menu>\n"
           "  <Name>Applications</Name>\n"
           "  <Menu>\n"
           "    <Name>" +
           xml_text(menu_name) +
           "</Name>\n"
           "    <Directory>" +
           xml_text(directory_file) +
           "</Directory>\n"
           "    <Include>\n"
           "      <Category>" +
           xml_text(category) +
           "</Category>\n"
           "    </Include>\n"
           "  </Menu>\n"
           "</Menu>\n";
}

// Built on the first call and kept, so the reference stays valid. The installer takes both the
// MimeType line and the MIME package from this list, which keeps them in agreement.
const std::vector<FileType>& document_file_types() {
    static const std::vector<FileType> types = {
        {"application/x-lumetra-definition", "*.lqg", "Cor Lumetra Definition"},
        {"application/x-lumetra-namegroup", "*.lqn", "Cor Lumetra Name Group"},
        {"application/x-lumetra-searcher", "*.lqs", "Cor Lumetra Searcher"},
        {"application/x-lumetra-performancereport", "*.lqi", "Cor Lumetra Performance Report"},
    };
    return types;
}

std::string mime_package(const std::vector<FileType>& types) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& type : types) {
        out += std::string("  <mime-type type=\"") + xml_text(type.mime_type) + "\">\n";
        out += std::string("    <comment>") + xml_text(type.comment) + "</comment>\n";
        out += std::string("    <glob pattern=\"") + xml_text(type.glob) + "\"/>\n";
        out += "  </mime-type>\n";
    }
    return out + "</mime-info>\n";
}

} // namespace corvane_install
