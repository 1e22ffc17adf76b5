// README's teletext steps as a user follows them on a screen: the tuner its command starts, the
// data manager's teletext settings chosen in the dialog (the tuner, the port the tuner printed,
// the broadcaster and the program from the box's list), then the teletext import with the codes
// README gives for the names, and the new day's prices in a copy of the demo database. Any wx
// assertion fails the test.
#include "readme_capture.h"

#include "moji_texts.h"

#include <platform/paths.h>
#include <platform/private_profile.h>
#include <platform/process.h>
#include <platform/text_encoding.h>
#include <testing/db_file_reader.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::DbFixtureBuilder;
using testing_support::eventually;
using testing_support::read_whole_file;

const std::string kMain = "Corﾃﾞｰﾀ管理";
const std::string kSettings = cormoji::texts::SettingsCaption;
const std::string kName = cormoji::texts::NameCaption;
const std::string kRun = "ﾃﾞｰﾀ更新";
constexpr int kHardware = 204, kPort = 203, kStation = 205, kPrograms = 207;

using namespace cormoji_readme;

// The item of the open menu whose label begins with `label` (its mnemonic and "..." aside).
std::optional<testing_support::MenuItemState> item_labelled(const std::vector<testing_support::MenuItemState>& items,
                                                            const std::string& label) {
    for (const auto& item : items)
        if (!item.separator && item.label.rfind(label, 0) == 0) return item;
    return std::nullopt;
}

class ReadmeTeletext : public ::testing::Test {
protected:
    void TearDown() override {
        if (tuner_) {
            tuner_->terminate();
            tuner_->wait_for(5000);
        }
    }

    // A choice's or a combo box's list opened with a click on its button, an entry taken with
    // the keys, as a user picks from a list.
    void pick_from_list(testing_support::WindowProgram& program, int control, const std::string& keys) {
        auto state = program.control(kSettings, control);
        ASSERT_TRUE(state);
        const auto before = session_.screen_windows();
        session_.click(state->rect.x + state->rect.width - 8, state->rect.y + state->rect.height / 2);
        ASSERT_TRUE(session_.wait_for_new_window(before));
        ASSERT_TRUE(program.wait_until_idle());
        session_.press_keys(keys);
    }

    testing_support::WindowSession session_;
    std::optional<platform::Process> tuner_;
};

TEST_F(ReadmeTeletext, TheStepsThroughTheSettingsDialogImportTheNewDay) {
    // The tuner as README starts it, from the top of the tree.
    const std::vector<std::string> command = readme_tuner_command();
    ASSERT_GE(command.size(), 4u) << "README names no corvane-sim-tuner command";
    const std::string port_file = platform::paths::join(platform::paths::temp_dir(), "tuner.out");
    std::vector<std::string> args = {"corvane-sim-tuner", command[1], platform::paths::join(source_dir(), command[2])};
    args.insert(args.end(), command.begin() + 3, command.end());
    platform::SpawnOptions options;
    options.stdout_path = port_file;
    options.stderr_path = platform::paths::join(platform::paths::temp_dir(), "tuner.err");
    tuner_ = platform::Process::start(testing_support::suite_bin_dir() + "/corvane-sim-tuner", args, options);
    ASSERT_TRUE(tuner_);
    std::string port;
    ASSERT_TRUE(eventually([&] {
        port = read_whole_file(port_file);
        return port.find('\n') != std::string::npos || !tuner_->running();
    }));
    ASSERT_NE(port.find('\n'), std::string::npos) << read_whole_file(options.stderr_path);
    port.erase(port.find('\n'));
    ASSERT_EQ(testing_support::run_suite_program("regsvr", {testing_support::suite_bin_dir() + "/../lib/CorMoji.so"})
                  .exit_code,
              0);
    std::remove(platform::private_profile::settings_file("CorMoji.ini").c_str());

    ASSERT_TRUE(session_.ready());
    session_.move_pointer(0, 0);
    auto& program = session_.start("cordtmgr");
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());

    // ﾃﾞｰﾀ管理 → 設定 → 文字放送.
    auto open_plugin_item = [&](const std::string& submenu) {
        const auto data = testing_support::open_menu(session_, program, *main, "d");
        const auto entry = item_labelled(data, submenu);
        if (!entry) {
            ADD_FAILURE() << "no " << submenu << " in the data menu";
            session_.press_keys("Escape");
            return false;
        }
        // A submenu opens with its mnemonic, the letter after "&".
        const std::size_t amp = entry->label.find('&');
        if (amp == std::string::npos || amp + 1 >= entry->label.size()) {
            ADD_FAILURE() << entry->label << " has no mnemonic";
            return false;
        }
        session_.press_keys(std::string(1, static_cast<char>(std::tolower(entry->label[amp + 1]))));
        const auto items = program.wait_for_menu();
        const auto teletext = item_labelled(items, "文字放送");
        if (!teletext) {
            ADD_FAILURE() << "no 文字放送 in " << submenu;
            session_.press_keys("Escape Escape");
            return false;
        }
        return session_.choose_menu_item(program, testing_support::read_label(teletext->label));
    };
    ASSERT_TRUE(open_plugin_item("設定"));
    auto dialog = program.wait_for_window(kSettings);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(program.wait_until_idle());

    // The tuner README names (the list's first), the port the tuner printed, the broadcaster and
    // the program (each its list's last).
    pick_from_list(program, kHardware, "Home Return");
    ASSERT_TRUE(eventually([&] {
        auto state = program.control(kSettings, kHardware);
        return state && state->value == "SYSTEC TXR-301 (文字ﾋﾞｼﾞｮﾝU)";
    }));
    ASSERT_TRUE(testing_support::type_into(session_, program, kSettings, kPort, "ctrl+a"));
    session_.type_text(port);
    pick_from_list(program, kStation, "End Return");
    ASSERT_TRUE(eventually([&] {
        auto state = program.control(kSettings, kStation);
        return state && state->value == "日経ﾃﾚﾌﾟﾚｽ系";
    }));
    pick_from_list(program, kPrograms, "End Return");
    // The combo box's text is read back from what OK writes.
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_TRUE(testing_support::expect_texts_fit(program, kSettings));
    ASSERT_TRUE(session_.click_button(program, kSettings, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kSettings));
    const std::string ini = platform::private_profile::settings_file("CorMoji.ini");
    EXPECT_EQ(platform::private_profile::read(ini, "Properties", "Port"), port);
    EXPECT_EQ(platform::private_profile::read(ini, "Properties", "Programs"), "801-827,830-833 (日経ﾃﾚﾌﾟﾚｽ系)");

    // ﾃﾞｰﾀ管理 → 取り込み → 文字放送; each name the receiver does not know is asked once.
    ASSERT_TRUE(open_plugin_item("取り込み"));
    std::set<std::string> answered;
    while (answered.size() < std::size(kPage)) {
        const PageRecord* asked = nullptr;
        ASSERT_TRUE(eventually(
            [&] {
                const std::string texts = program.text(kName);
                for (const PageRecord& record : kPage)
                    if (!answered.count(record.code) && texts.find(record.name) != std::string::npos) asked = &record;
                return asked != nullptr;
            },
            60000))
            << program.text(kName) << program.text(kRun);
        auto question = program.wait_for_window(kName);
        ASSERT_TRUE(question);
        session_.focus_at(question->rect.centre_x(), question->rect.centre_y());
        std::string keys = "ctrl+a";
        for (const char* digit = asked->code; *digit; ++digit)
            keys += std::string(" ") + *digit;
        session_.press_keys(keys + " Return");
        answered.insert(asked->code);
    }
    ASSERT_TRUE(program.wait_for_window(kRun));
    ASSERT_TRUE(
        eventually([&] { return program.text(kRun).find("データの更新を終了しました。") != std::string::npos; }, 60000))
        << program.text(kRun);
    ASSERT_TRUE(session_.click_button(program, kRun, "閉じる"));
    EXPECT_TRUE(program.wait_until_gone(kRun));
    session_.focus_at(main->rect.x + 40, main->rect.y + 40);
    session_.press_keys("alt+f x");
    EXPECT_TRUE(program.wait_exit());
    EXPECT_TRUE(session_.wx_assertions().empty());

    testing_support::DbFileReader db;
    ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    const std::uint16_t day = DbFixtureBuilder::date(2006, 1, 4);
    ASSERT_TRUE(db.has_day(day));
    for (const PageRecord& record : kPage) {
        auto stored = db.day(record.code, 0, day);
        ASSERT_TRUE(stored) << record.code;
        EXPECT_EQ(decoded(stored->open, stored->pcode), record.open) << record.code;
        EXPECT_EQ(decoded(stored->high, stored->pcode), record.high) << record.code;
        EXPECT_EQ(decoded(stored->low, stored->pcode), record.low) << record.code;
        EXPECT_EQ(decoded(stored->close, stored->pcode), record.close) << record.code;
        EXPECT_DOUBLE_EQ(decoded(stored->volume, stored->vcode), record.volume) << record.code;
    }
}

} // namespace
