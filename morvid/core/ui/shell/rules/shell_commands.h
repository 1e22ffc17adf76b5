#pragma once
// The command ids of the position-method program's shell: the framework's file, help and
// window commands, the main frame's program-wide commands and the bars. The documents' own
// commands are in core/docs (document_host.h, base_document.h).
#include "core/docs/base_document.h"
#include "core/ui/views/view_frame.h"

#include <platform/ui/framework_commands.h>

namespace morvid {

// Application commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = platform::ui::kCommandFilePrintPreview;
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
// The copy commands are the views' (ID_EDIT_COPY, ID_EDIT_COPY_ALL in view_frame.h).

// Help commands: the index, the finder, context help (Shift+F1), help (F1) and the default.
inline constexpr int ID_HELP_INDEX = 57666;
inline constexpr int ID_HELP_FINDER = 57667;
inline constexpr int ID_CONTEXT_HELP = 57669;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_DEFAULT_HELP = 57671;

// The main frame's commands.
inline constexpr int ID_FONT = 32772;
inline constexpr int ID_CLOSE_ALL = 32777;
inline constexpr int ID_OPTIONS = 32794;
inline constexpr int ID_FAVOURITES = 32799;
inline constexpr int ID_CODE_PROPERTIES = 32807;
inline constexpr int ID_FAVOURITE_FIRST = 32901;
inline constexpr int ID_FAVOURITE_LAST = 32964;
inline constexpr int ID_OTHER_FAVOURITES = 32965;
inline constexpr int ID_ACTION_BAR = 34103;
// The method's help: the futures edition's command, and the stock edition's.
inline constexpr int ID_METHOD_HELP = 34107;
inline constexpr int ID_STOCK_METHOD_HELP = 34105;
inline constexpr int ID_CHART_SETTINGS = 34200;
// The action bar's selection change, and the id of the tool-bar separator that holds it.
inline constexpr int ID_ACTION_BAR_SELECT = 59616;
// The bars, and the view menu's commands that show or hide them.
inline constexpr int ID_VIEW_TOOL_BAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// The most favourites the menu's commands can address.
inline constexpr int MAX_FAVOURITE_ITEMS = ID_FAVOURITE_LAST - ID_FAVOURITE_FIRST + 1;

} // namespace morvid
