// The installed uninstaller on a screen of the test's own, driven with the mouse: it runs from
// the bin/ folder of a temporary installation, with the XDG folders, the user hive and a recording
// `regsvr` of the test.
#include "temp_install.h"

#include <coruinst/uninstall_strings.h>

#include <platform/paths.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <thread>

namespace {

using namespace coruinst_testing;
using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kDialog = coruinst::kCaption;
const std::string kBox = coruinst::kAppTitle;

class CoruinstWindow : public TempInstall {
public:
    void SetUp() override {
        TempInstall::SetUp();
        // The real program, with the build's libraries beside it as the install has them.
        // The build's folder, before CORVANE_BIN_DIR names the test's stand-ins.
        static const std::string build_bin = platform::paths::suite_bin_dir();
        fs::copy_file(build_bin + "/CORUINST", root + "/bin/CORUINST", fs::copy_options::overwrite_existing);
        for (const auto& entry : fs::directory_iterator(build_bin + "/../lib")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("libplatform_", 0) == 0 && !exists(root + "/lib/" + name))
                fs::create_symlink(fs::canonical(entry.path()), root + "/lib/" + name);
        }
        write_manifest();
        setenv("CORVANE_BIN_DIR", (base + "/tools").c_str(), 1);
        setenv("HOME", (base + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("CORVANE_SETTINGS_DIR", (base + "/config/corvane").c_str(), 1);
    }

    WindowProgram& start(WindowSession& session) { return session.start(root + "/bin/CORUINST"); }
};

// Waits for the box showing string `id` and clicks its button `button`.
bool answer(WindowSession& session, WindowProgram& program, int id, const std::string& button) {
    const std::string text = coruinst::uninstall_string(id).substr(0, 24);
    for (int i = 0; i < 500; ++i) {
        if (program.wait_for_window(kBox, 100) && program.text(kBox).find(text) != std::string::npos)
            return session.click_button(program, kBox, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "no box shows string " << id;
    return false;
}

bool shows_status(WindowProgram& program, int status) {
    const std::string text = coruinst::uninstall_string(coruinst::kStatusStringBase + status).substr(0, 40);
    for (int i = 0; i < 1500; ++i) {
        if (program.text(kDialog).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(CoruinstWindow, ConfirmedRunRemovesTheInstallation) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start(session);
    auto dialog = program.wait_for_window(kDialog);
    ASSERT_TRUE(dialog) << program.errors();
    ASSERT_TRUE(shows_status(program, 0));
    EXPECT_EQ(program.button_texts(kDialog), (std::vector<std::string>{"OK", coruinst::kCancelLabel}));
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(dialog->rect),
                                                      std::string(std::getenv("CORVANE_SOURCE_DIR")) +
                                                          "/maintenance/tests/references/coruinst_dialog.png"),
              "");

    ASSERT_TRUE(session.click_button(program, kDialog, "OK"));
    ASSERT_TRUE(answer(session, program, coruinst::kConfirm, "はい"));
    ASSERT_TRUE(shows_status(program, 6)) << program.errors();
    EXPECT_TRUE(program.control(kDialog, 1)->enabled);
    ASSERT_TRUE(session.click_button(program, kDialog, "OK"));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitDone);

    EXPECT_FALSE(exists(root));
    EXPECT_FALSE(exists(group()));
    EXPECT_FALSE(platform::HiveFile(user_hive()).key_exists("Software\\Corvane"));
    EXPECT_EQ(platform::HiveFile(user_hive()).get_string("Software\\Other", "Kept"), "yes");
    EXPECT_TRUE(exists(base + "/data/corvane/ledra72.dat"));
}

// Nothing anywhere changes: the installation, the desktop's folders and the settings folder.
TEST_F(CoruinstWindow, NoKeepsTheDialogAndCancelEndsWithoutChanges) {
    const auto before = snapshot(base);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start(session);
    ASSERT_TRUE(program.wait_for_window(kDialog)) << program.errors();
    ASSERT_TRUE(session.click_button(program, kDialog, "OK"));
    ASSERT_TRUE(answer(session, program, coruinst::kConfirm, "いいえ"));
    ASSERT_TRUE(shows_status(program, 0));
    EXPECT_TRUE(testing_support::read_as_screen_reader(program));
    ASSERT_TRUE(session.click_button(program, kDialog, "ｷｬﾝｾﾙ"));
    ASSERT_TRUE(answer(session, program, coruinst::kCancelled, "OK"));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitCancelled);
    EXPECT_EQ(snapshot(base), before);
    EXPECT_FALSE(exists(regsvr_log));
}

TEST_F(CoruinstWindow, WrongRecordIsRefusedWithItsBox) {
    machine().set_string(install_record::SuiteKey, install_record::PathValue, "/");
    const auto before = snapshot(base);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start(session);
    ASSERT_TRUE(answer(session, program, coruinst::kUserDataInRecord, "OK"));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitRefused);
    EXPECT_EQ(snapshot(base), before);
}

// Something the install placed stays (a folder holding the user's file with a long name): the
// dialog ends at status 7 and lists, in Japanese, every item whole, a 200-character path wrapped
// in the dialog's width; the exit code says so too.
TEST_F(CoruinstWindow, ItemsLeftAreListedWholeInJapanese) {
    std::string long_file = root + "/share/corvane/";
    long_file += std::string(200 - long_file.size() - 4, 'n') + ".txt";
    ASSERT_EQ(long_file.size(), 200u);
    write_file(long_file, "the user's own");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start(session);
    ASSERT_TRUE(program.wait_for_window(kDialog)) << program.errors();
    ASSERT_TRUE(session.click_button(program, kDialog, "OK"));
    ASSERT_TRUE(answer(session, program, coruinst::kConfirm, "はい"));
    ASSERT_TRUE(shows_status(program, 7)) << program.errors();
    // Each item whole (the list's lines are wrapped on the screen, not in the text).
    const std::string shown = program.text(kDialog);
    for (const std::string& line : {coruinst::item_line(coruinst::kAddedByUser, long_file),
                                    coruinst::item_line(coruinst::kFolderNotEmpty, root + "/share/corvane"),
                                    coruinst::item_line(coruinst::kFolderNotEmpty, root),
                                    coruinst::item_line(coruinst::kUsersData, base + "/data/corvane/ledra72.dat")})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    auto list = program.control(kDialog, 1001);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->shown);
    EXPECT_TRUE(testing_support::expect_texts_fit(program, kDialog));
    ASSERT_TRUE(session.click_button(program, kDialog, "OK"));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitItemsLeft);
    EXPECT_EQ(read_whole_file(long_file), "the user's own");
    EXPECT_FALSE(exists(root + "/bin"));
}

} // namespace
