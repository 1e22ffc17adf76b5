/*
 * Translates between the programs' command numbers and toolkit ids in both directions. Each
 * direction tries the fixed table first, then passes ordinary numbers through as they are, and
 * last consults a pair of maps guarded by one mutex. wx_id fills those maps on a command's first
 * use and command_id only reads them, so a reserved id leads back to its command only after wx_id
 * has made it.
 */
#include <platform/ui/command_ids.h>

#include <wx/defs.h>
#include <wx/windowid.h>

#include <map>
#include <mutex>
#include <vector>

namespace platform::ui {
namespace {

struct FrameworkId {
    int command;
    int wx;
};

// The framework's ids with a wx counterpart.
constexpr FrameworkId kFrameworkIds[] = {
    {1, wxID_OK},
    {2, wxID_CANCEL},
    {6, wxID_YES},
    {7, wxID_NO},
    {0xE100, wxID_NEW},
    {0xE101, wxID_OPEN},
    {0xE102, wxID_CLOSE},
    {0xE103, wxID_SAVE},
    {0xE104, wxID_SAVEAS},
    {0xE106, wxID_PRINT_SETUP},
    {0xE107, wxID_PRINT},
    {0xE109, wxID_PREVIEW},
    {0xE110, wxID_FILE1},
    {0xE111, wxID_FILE2},
    {0xE112, wxID_FILE3},
    {0xE113, wxID_FILE4},
    {0xE114, wxID_FILE5},
    {0xE115, wxID_FILE6},
    {0xE116, wxID_FILE7},
    {0xE117, wxID_FILE8},
    {0xE118, wxID_FILE9},
    {0xE120, wxID_CLEAR},
    {0xE122, wxID_COPY},
    {0xE123, wxID_CUT},
    {0xE124, wxID_FIND},
    {0xE125, wxID_PASTE},
    {0xE129, wxID_REPLACE},
    {0xE12A, wxID_SELECTALL},
    {0xE12B, wxID_UNDO},
    {0xE12C, wxID_REDO},
    {0xE131, wxID_MDI_WINDOW_ARRANGE_ICONS},
    {0xE132, wxID_MDI_WINDOW_CASCADE},
    {0xE133, wxID_MDI_WINDOW_TILE_HORZ},
    {0xE134, wxID_MDI_WINDOW_TILE_VERT},
    {0xE140, wxID_ABOUT},
    {0xE141, wxID_EXIT},
    {0xE142, wxID_HELP_INDEX},
    {0xE143, wxID_HELP_SEARCH},
    {0xE144, wxID_HELP_COMMANDS},
    {0xE145, wxID_HELP_CONTEXT},
    {0xE146, wxID_HELP},
};

// wx's stock range is kept out because its numbers already have a meaning there: command 5100
// equals wxID_OK, so it gets a reserved id instead of being read back as command 1.
bool passes_unchanged(int command) {
    return command >= 0 && command < 32767 && (command < wxID_LOWEST || command > wxID_HIGHEST);
}

struct Table {
    std::mutex mutex;
    std::map<int, int> to_wx;
    std::map<int, int> to_command;
    std::vector<wxWindowIDRef*> references;
};

Table& table() {
    // Never destroyed: the reserved ids must stay reserved until the very end.
    static Table* t = new Table;
    return *t;
}

} // namespace

int wx_id(int command) {
    for (const auto& f : kFrameworkIds)
        if (f.command == command) return f.wx;
    if (passes_unchanged(command)) return command;
    Table& t = table();
    // Lookup and reservation stay under one lock, so two threads asking for the same new command
    // get the same id.
    std::lock_guard lock(t.mutex);
    auto it = t.to_wx.find(command);
    if (it != t.to_wx.end()) return it->second;
    // A reference held for ever keeps wx from handing the id to a window created with
    // wxID_ANY once the first control that used it is gone.
    t.references.push_back(new wxWindowIDRef(wxIdManager::ReserveId()));
    int id = t.references.back()->GetValue();
    t.to_wx[command] = id;
    t.to_command[id] = command;
    return id;
}

int command_id(int wx) {
    for (const auto& f : kFrameworkIds)
        if (f.wx == wx) return f.command;
    if (passes_unchanged(wx)) return wx;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.to_command.find(wx);
    // An id that wx_id did not reserve, such as wxID_ANY, comes back as it is.
    return it == t.to_command.end() ? wx : it->second;
}

} // namespace platform::ui
