/*
 * Builds the list of import plug-ins from the machine settings, with the position in the list as
 * the slot number, and opens the settings of one plug-in. load() runs read() once and shares the
 * result, and prog_id() and show_plugin_settings() look their slot up in it. Problems with reading
 * or creating a plug-in end in one warning box, so the first load() can bring up boxes.
 */
#include "engine/plugin_list.h"

#include "engine/command_ids.h"
#include "engine/converter_plugin.h"

#include <platform/message_box.h>
#include <platform/settings_store.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace datamanager {

namespace {

// What a failed read reports: a missing value 2 (file not found), a value of another type 0.
constexpr long missing_value = 2;
constexpr long wrong_type = 0;

// On false only code is set: text keeps what it held, so a new entry's field stays empty.
bool read_string(const std::string& key, const char* name, std::string& text, long& code) {
    std::optional<platform::SettingsValue> value = platform::settings::get(platform::Hive::Machine, key, name);
    if (!value) {
        code = missing_value;
        return false;
    }
    if (value->type != platform::ValueType::String) {
        code = wrong_type;
        return false;
    }
    text = value->text;
    return true;
}

} // namespace

std::vector<PluginEntry> PluginList::read() {
    std::vector<PluginEntry> list;
    if (!platform::settings::key_exists(platform::Hive::Machine, daily_inc_key)) return list;
    // Slots beyond the tenth would have no command ids of their own.
    for (const std::string& subkey : platform::settings::subkeys(platform::Hive::Machine, daily_inc_key)) {
        if (list.size() == static_cast<std::size_t>(commands::PluginSlots)) break;
        PluginEntry entry;
        entry.subkey = subkey;
        const std::string key = std::string(daily_inc_key) + "\\" + subkey;
        long code = 0;
        if (!read_string(key, "MenuCommand", entry.menu_text, code)) {
            report_plugin_error(code, "getting menu command", subkey);
            // The entry is kept without its menu text so that later plug-ins keep their slots: if
            // the second of three subkeys fails here, the third is still slot 2.
            list.push_back(std::move(entry));
            continue;
        }
        entry.has_menu_items = true;
        if (!read_string(key, "ProgID", entry.prog_id, code)) report_plugin_error(code, "getting program ID", subkey);
        list.push_back(std::move(entry));
    }
    return list;
}

const std::vector<PluginEntry>& PluginList::load() {
    static std::once_flag once;
    static std::vector<PluginEntry>* list = nullptr;
    // The list is never deleted, so references from load() and prog_id() stay valid until the
    // process ends.
    std::call_once(once, [] { list = new std::vector<PluginEntry>(read()); });
    return *list;
}

const std::string& PluginList::prog_id(int index) {
    const std::vector<PluginEntry>& list = load();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::invalid_argument("no import plug-in in slot " + std::to_string(index));
    return list[static_cast<std::size_t>(index)].prog_id;
}

void report_plugin_error(long code, const std::string& what, const std::string& subject) {
    std::string text = "データ変換プログラムの実行に失敗しました。\n";
    if (!subject.empty()) text += subject + ": ";
    char number[48];
    // The cast keeps the hex at 32 bits where long is wider: E_FAIL gives "code = -2147467259,
    // 0x80004005".
    std::snprintf(number, sizeof number, "\ncode = %ld, 0x%x", code, static_cast<std::uint32_t>(code));
    platform::message_box(text + what + number, "Optional Updater", platform::MbButtons::Ok, platform::MbIcon::Warning);
}

void show_plugin_settings(int index, unsigned main_window) {
    // Looked up before CoInitialize, so a throw for a bad index leaves no initialization to
    // balance.
    const std::string& prog_id = PluginList::prog_id(index);
    CoInitialize(nullptr);
    {
        // The inner block destroys plugin before CoUninitialize, while COM is still usable.
        ConverterPlugin plugin(prog_id);
        HRESULT hr = plugin.create();
        if (FAILED(hr)) {
            report_plugin_error(hr, "creating", prog_id);
        } else if (FAILED(plugin.setup(main_window))) {
            platform::message_box("設定する項目はありません。", "取り込みの設定", platform::MbButtons::Ok,
                                  platform::MbIcon::Information);
        }
    }
    CoUninitialize();
}

} // namespace datamanager
