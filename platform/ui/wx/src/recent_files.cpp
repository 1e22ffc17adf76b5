/*
 * Keeps a file history in the profile as File1, File2 and so on, latest first, with the paths
 * stored in CP932.
 */
#include <platform/text_encoding.h>
#include <platform/ui/recent_files.h>

#include <wx/filehistory.h>

#include <string>

namespace platform::ui {

void load_recent_files(wxFileHistory& history, const platform::Profile& profile) {
    // Each add goes to the front, so the highest number is read first and File1 ends on top.
    for (int i = static_cast<int>(history.GetMaxFiles()); i >= 1; --i) {
        std::string path = profile.get_string(kRecentFileSection, "File" + std::to_string(i));
        if (!path.empty()) history.AddFileToHistory(wxString::FromUTF8(platform::text::cp932_to_utf8(path)));
    }
}

void save_recent_files(const wxFileHistory& history, const platform::Profile& profile) {
    const int count = static_cast<int>(history.GetCount());
    // With room for 4 and 2 files held, File3 and File4 are written empty, and loading skips them.
    for (int i = 0; i < static_cast<int>(history.GetMaxFiles()); ++i) {
        std::string path =
            i < count ? platform::text::utf8_to_cp932(history.GetHistoryFile(i).utf8_string()) : std::string();
        profile.write_string(kRecentFileSection, "File" + std::to_string(i + 1), path);
    }
}

} // namespace platform::ui
