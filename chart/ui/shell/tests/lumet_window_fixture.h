#pragma once
// lumet driven as a user drives it: the fixture of its window tests. Each test gets a fresh
// settings folder and its own folder of files; the demo database is made once per test program.
#include <platform/paths.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace chart::test {

namespace fs = std::filesystem;
using testing_support::WindowProgram;
using testing_support::WindowSession;

inline const std::string kMain = "Lumetra";
inline const std::string kSplash = "Lumetra Splash";
inline const char* kProfileKey = "Software\\Corvane\\Lumetra";
inline const std::string kExit = "アプリケーションの終了";

using testing_support::labels_of;

inline std::string user_string(const std::string& section, const std::string& entry) {
    return platform::settings::get_string(platform::Hive::User, std::string(kProfileKey) + "\\" + section, entry)
        .value_or("<none>");
}

inline std::optional<std::uint32_t> user_number(const std::string& section, const std::string& entry) {
    return platform::settings::get_number(platform::Hive::User, std::string(kProfileKey) + "\\" + section, entry);
}

// The demo database and its chart of the index (made once); a test whose programs chart prices
// points STOCKDATAPATH at it.
struct Demo {
    std::string database;
    std::string chart;
    std::string name_group;
};

inline const Demo& demo() {
    static const Demo made = [] {
        const fs::path folder = fs::path(platform::paths::temp_dir()) / "lumet-demo";
        fs::remove_all(folder);
        fs::create_directories(folder);
        Demo result;
        const std::string database = (folder / "ledra72.dat").string();
        const std::string command =
            "'" + platform::paths::join(platform::paths::suite_bin_dir(), "ledra-dbtool") + "' demo '" + database + "'";
        if (std::system(command.c_str()) != 0) return result;
        std::ifstream in(folder / reinterpret_cast<const char*>(u8"移動平均.lqg"), std::ios::binary);
        result.chart.assign(std::istreambuf_iterator<char>(in), {});
        std::ifstream group(folder / reinterpret_cast<const char*>(u8"お気に入り.lqn"), std::ios::binary);
        result.name_group.assign(std::istreambuf_iterator<char>(group), {});
        result.database = database;
        return result;
    }();
    return made;
}

inline const std::string& demo_chart() {
    return demo().chart;
}

inline std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LumetAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, kProfileKey);
        platform::settings::delete_value(platform::Hive::Machine, "Software\\Corvane\\Database", "Path");
        dir_ = fs::path(platform::paths::temp_dir()) /
               ("lumet-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        home_ = std::getenv("HOME");
        ledgers_database_ = std::getenv("STOCKDATAPATH");
    }
    void TearDown() override {
        ::unsetenv("CORVANE_MESSAGE_BOX_LOG");
        ::unsetenv("CORVANE_TEST_SPLASH_MS");
        ::setenv("STOCKDATAPATH", ledgers_database_.c_str(), 1);
        fs::remove_all(dir_);
    }

    // The database the programs started from now on read (put back after the test).
    static void use_database(const std::string& path) { ::setenv("STOCKDATAPATH", path.c_str(), 1); }
    void use_demo_database() {
        ASSERT_FALSE(demo().database.empty());
        ASSERT_FALSE(demo_chart().empty());
        use_database(demo().database);
    }

    std::string write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // The main window, shown once the splash has gone.
    bool wait_ready(WindowProgram& lumet) {
        return lumet.wait_for_window(kMain).has_value() && lumet.wait_until_gone(kSplash);
    }

    // lumet started on the files, once its main window shows (with its first file's tab) and the
    // splash has gone.
    testing_support::ShownProgram start_lumet(WindowSession& session, const std::vector<std::string>& files = {}) {
        return testing_support::start_shown(
            session, "lumet",
            [this](WindowProgram& lumet) -> std::optional<testing_support::WindowState> {
                if (!wait_ready(lumet)) return std::nullopt;
                return lumet.wait_for_window(kMain);
            },
            files);
    }

    // Waits until lumet shows `count` tabs, each with its close button; the tabs then (the last
    // seen when they did not come).
    static std::vector<testing_support::TabState> wait_for_tabs(WindowProgram& lumet, std::size_t count) {
        std::vector<testing_support::TabState> last;
        testing_support::eventually([&] {
            auto now = lumet.tabs(kMain);
            if (!now) return false;
            last = *now;
            return last.size() == count && std::all_of(last.begin(), last.end(), [](const testing_support::TabState& t) {
                       return t.close && t.close->width > 0;
                   });
        });
        return last;
    }

    // Opens a menu of the menu bar with its mnemonic and gives its items.
    std::vector<testing_support::MenuItemState> open_menu(WindowSession& session, WindowProgram& lumet,
                                                          const std::string& key) {
        auto main = lumet.wait_for_window(kMain);
        if (!main) return {};
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        // A mnemonic that came before the window had the keyboard is given again.
        for (int tries = 0; tries < 3; ++tries) {
            session.press_keys("alt+" + key);
            auto items = lumet.wait_for_menu(4000);
            if (!items.empty()) return items;
        }
        return {};
    }

    // Opens the submenu that is the first item of a menu bar menu: Right, once the menu shows
    // that item highlighted (it has the keyboard then). The submenu's items.
    std::vector<testing_support::MenuItemState> open_submenu(WindowSession& session, WindowProgram& lumet,
                                                             const std::string& key) {
        const auto parent = open_menu(session, lumet, key);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool pressed = false;
        while (!parent.empty() && std::chrono::steady_clock::now() < until) {
            const auto now = lumet.menu_items();
            if (now && now->empty()) break;
            if (now && labels_of(*now) != labels_of(parent)) return *now;
            if (now && !pressed && now->front().highlighted) {
                session.press_keys("Right");
                pressed = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    // Chooses the item that reads `label` of the menu that has just opened (its items as it
    // opened) with the keyboard.
    void choose(WindowSession& session, WindowProgram& lumet, const std::vector<testing_support::MenuItemState>& opened,
                const std::string& label) {
        ASSERT_FALSE(opened.empty()) << "no menu open to choose " << platform::text::cp932_to_utf8(label) << " from";
        EXPECT_TRUE(session.choose_menu_item(lumet, label));
    }

    void exit_through_menu(WindowSession& session, WindowProgram& lumet) {
        auto items = open_menu(session, lumet, "f");
        ASSERT_FALSE(items.empty());
        choose(session, lumet, items, kExit);
        EXPECT_EQ(lumet.wait_exit(), 0) << lumet.errors().substr(0, 3000);
    }

    fs::path dir_;
    std::string home_;
    // The database the test run gives: the ledgers' small market.
    std::string ledgers_database_;
};

} // namespace chart::test
