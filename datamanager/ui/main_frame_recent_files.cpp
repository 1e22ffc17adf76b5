// The four recent files of the file menus ("Recent File List").
#include "main_frame.h"
#include "main_frame_parts.h"
#include "rules/rules_common.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>

#include <algorithm>

namespace cordtmgr {

using platform::ui::to_wx;
using platform::ui::wx_id;
using namespace commands;
using namespace frame_parts;

// Appends to recent_ without clearing it, so a second call would list the files twice. Empty
// entries are skipped, which closes gaps: File1 "a", File2 empty, File3 "c" give "a", "c".
void CMainFrame::load_recent() {
    auto p = profile();
    for (int i = 1; i <= RecentCount; ++i)
        if (std::string file = p.get_string(RecentFiles, "File" + std::to_string(i), ""); !file.empty())
            recent_.push_back(file);
}

// Erasing before inserting keeps each path once and moves a known one to the front: with A B C D
// held, opening C gives C A B D, and opening E gives E A B C. With opened false the path is only
// dropped.
void CMainFrame::remember_recent(const std::string& path, bool opened) {
    std::erase(recent_, path);
    if (opened) recent_.insert(recent_.begin(), path);
    if (recent_.size() > RecentCount) recent_.resize(RecentCount);
    auto p = profile();
    // All slots are written, the unused ones as empty strings, so that a shortened list leaves no
    // old entry behind in the profile.
    for (int i = 0; i < RecentCount; ++i)
        p.write_string(RecentFiles, "File" + std::to_string(i + 1),
                       i < static_cast<int>(recent_.size()) ? recent_[i] : std::string());
    show_recent(GetMenuBar());
    for (wxMDIChildFrame* frame : child_frames())
        show_recent(frame->GetMenuBar());
}

void CMainFrame::show_recent(wxMenuBar* bar) {
    // The file menu holds the recent files between the two separators above its exit item.
    wxMenu* file = bar ? bar->GetMenu(0) : nullptr;
    if (!file) return;
    // The old items go first, because the position of the exit item found below counts them too.
    for (int i = 0; i < RecentCount; ++i)
        if (file->FindItem(wx_id(FirstRecent + i))) file->Destroy(wx_id(FirstRecent + i));
    size_t position = 0;
    file->FindChildItem(wx_id(Exit), &position);
    if (position < 2) return;
    // Steps back onto the lower separator: with Exit at 5 the separators are at 3 and 4, and
    // inserting at 4 pushes the lower one down.
    position -= 1;
    // The greyed placeholder takes the first recent id, so the loop above removes it like a file
    // at the next call.
    if (recent_.empty()) {
        file->Insert(position, wx_id(FirstRecent), to_wx("最近使ったﾌｧｲﾙ"));
        file->Enable(wx_id(FirstRecent), false);
        return;
    }
    for (size_t i = 0; i < recent_.size(); ++i)
        file->Insert(position + i, wx_id(FirstRecent + static_cast<int>(i)),
                     wxString::Format("&%d ", static_cast<int>(i + 1)) + to_wx(recent_[i]));
}

} // namespace cordtmgr
