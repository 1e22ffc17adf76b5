#pragma once
// Saving a view's lines as a text file: the save dialog (never an open dialog) of the window that
// owns it, proposing the initial name with ".txt", filtered by string 130, asking before it
// replaces a file; the view writes to the chosen path. A cancelled dialog writes nothing.
#include <platform/ui/view_host.h>

#include <functional>
#include <string>
#include <string_view>

namespace morvid {

// `write` writes the file (a path as on disk) and gives its result; 0 when cancelled.
int SaveViewAsText(platform::ui::ViewHost& owner, const std::string& initial_name,
                   const std::function<std::string_view(int id)>& load_string,
                   const std::function<int(const std::string& path)>& write);

} // namespace morvid
