#pragma once
// The recent files of the file menus. They stand in their place above "アプリケーションの終了",
// between two separators, in every file menu that lists them, however many come and go while
// the program runs (the toolkit's own history appends them at the menu's end).
#include <wx/filehistory.h>

namespace chart {

class FileHistoryMenu : public wxFileHistory {
public:
    // Every menu names a recent file by its full path: the toolkit would otherwise name it
    // bare in menus it relabels and in full in menus it fills anew.
    FileHistoryMenu(size_t count, wxWindowID first_id) : wxFileHistory(count, first_id) {
        SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    }

    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    void AddFilesToMenu() override;
    void AddFilesToMenu(wxMenu* menu) override;

    // Puts the menu's exit item last, after one separator, the recent files together just
    // above it, with no two separators together.
    void keep_exit_last(wxMenu* menu) const;

private:
    void keep_exit_last_everywhere();
};

} // namespace chart
