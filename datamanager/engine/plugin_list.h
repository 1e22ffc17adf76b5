#pragma once
// The registered import plug-ins: one subkey each under the machine's DailyInc key, read once
// per process. Slot i owns the commands plugin_import(i) and plugin_settings(i), so there are at
// most commands::PluginSlots.
#include <string>
#include <vector>

namespace datamanager {

inline constexpr const char* daily_inc_key = "Software\\Corvane\\Cor Data Manager\\DailyInc";

struct PluginEntry {
    std::string subkey;
    // Empty when the subkey has no usable menu text: the slot then has no menu items.
    std::string menu_text;
    bool has_menu_items = false;
    // Empty when it could not be read; creating the object then fails.
    std::string prog_id;
};

class PluginList {
public:
    // Reads the key the first time (each problem reported with report_plugin_error) and keeps
    // the list for the rest of the process. A missing key gives an empty list, silently.
    static const std::vector<PluginEntry>& load();
    // The ProgID of slot index; throws std::invalid_argument outside the list.
    static const std::string& prog_id(int index);
    // Reads the key now, without keeping the result.
    static std::vector<PluginEntry> read();
};

// The error box of the plug-in commands: "データ変換プログラムの実行に失敗しました。\n" then
// "<subject>: " when there is one, what, "\ncode = <signed>, 0x<hex>".
void report_plugin_error(long code, const std::string& what, const std::string& subject);

// The settings command of slot index (UI thread): the plug-in's own "CDMSetup" with the main
// window's handle. Throws std::invalid_argument outside the list.
void show_plugin_settings(int index, unsigned main_window);

} // namespace datamanager
