#pragma once
// Command ids of the programs and the ids wxWidgets works with.
//
// A program keeps its own numeric command and control ids as their identity: command
// handlers, channels, tables and tests see those numbers. wxWidgets 3.2 refuses ids of 32767
// and above ("invalid id value", "invalid itemid value": system-menu ids such as 0xF060,
// framework ids such as 57670) and gives ids 4999..5999 meanings of its own. So every id
// crosses into wx through wx_id() and comes back through command_id():
//   - the framework's ids map to their wx counterparts (1 IDOK -> wxID_OK, 2 IDCANCEL ->
//     wxID_CANCEL, 57665 exit -> wxID_EXIT, 57670 help -> wxID_HELP, the file, edit and
//     window commands -> wxID_NEW, wxID_COPY, wxID_MDI_WINDOW_CASCADE ...);
//   - other ids from 0 to 32766 outside 4999..5999 stay as they are;
//   - every other id gets a wx id of its own, reserved for the life of the process.
// Both directions are stable for the whole process and work on any thread.
//
// Use them wherever an id meets wx: `new wxButton(parent, wx_id(57670), ...)`,
// `FindWindow(wx_id(1107))`, `run_command(command_id(event.GetId()))`. Menus built with
// CommandMenu (command_menu.h) do it themselves.
namespace platform::ui {

int wx_id(int command);
// The program's id for a wx id; a wx id no program id stands for comes back unchanged
// (wxID_NONE and wxID_ANY included).
int command_id(int wx_id);

} // namespace platform::ui
