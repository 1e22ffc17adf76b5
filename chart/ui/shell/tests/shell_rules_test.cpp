// The charting program's shell rules, headless: file routing by extension and header, the
// window lists, the preferences and the sample documents of a new user.
#include "shell/document_router.h"
#include "shell/lumet_preferences.h"
#include "shell/start_up_files.h"
#include "shell/window_lists.h"

#include <platform/paths.h>
#include <platform/text_encoding.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using chart::TemplateId;

// The tests compare these two message texts with the recorded boxes in full, so a change of
// wording in the router has to be repeated here.
const std::string kNotOurs = "Lumetraのファイルではありません。";
const std::string kCannotOpen = "ファイルを開けません。";

// Stands in for the application as the opener. It notes the template and the value of the pending
// kind at the moment of the call, because the router resets that variable before returning and the
// test could not see it afterwards. The returned address serves as a non-null document that the
// test compares only with null.
struct RecordingOpener : chart::DocumentOpener {
    // Must point at the variable handed to the router before a file is routed, since open_with
    // reads through it without a check.
    int* pending = nullptr;
    std::vector<std::pair<TemplateId, int>> calls; // template, pending kind during the open
    void* open_with(TemplateId id, const std::string&) override {
        calls.emplace_back(id, *pending);
        return this;
    }
};

// Gives each test a scratch folder named after the test, so tests of this fixture do not see each
// other's files.
class ShellFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(platform::paths::temp_dir()) /
               ("shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted never reached TearDown, so its leftovers are removed before the
        // folder is made anew.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

// Writes the value as four bytes, lowest first: 3 becomes 03 00 00 00 and -1 becomes FF FF FF FF.
// The shift is done on the unsigned value so that negative kinds are split by their bit pattern.
std::string int32(std::int32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// The fixed seed gives the same bytes on each run, so a failing case can be repeated.
std::string random_bytes(std::size_t n) {
    std::mt19937 generator(7);
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(static_cast<char>(generator()));
    return bytes;
}

// Routes one file per case and checks the template, the kind pending during the open, the result
// and the message box. The random bytes behind .LQN and .lqi show that these go by extension
// alone, in either letter case, while .lqg and .lqs files are read for a header.
TEST_F(ShellFiles, FilesGoToTheTemplateOfTheirExtensionOrKind) {
    const std::string header = ";!lumbin\n";
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::pair<TemplateId, int>> calls;
        std::string box;
    };
    // After the signature line come a version byte and a four-byte kind; versions 2 and 3 have
    // eight more bytes between the two. Kinds 7 and -1, version 1 and a long first line without
    // the signature are refused. The cut case holds two of the kind's four bytes, and its explicit
    // length keeps the zero byte that would otherwise end the literal.
    const std::vector<Case> cases = {
        {"g.LQN", random_bytes(64), {{TemplateId::NameGroup, -1}}, ""},
        {"r.lqi", random_bytes(64), {{TemplateId::Performance, -1}}, ""},
        {"spread.lqg", header + '\x06' + int32(3), {{TemplateId::SpreadLedger, 3}}, ""},
        {"option.lqg", header + '\x05' + int32(4), {{TemplateId::OptionLedger, 4}}, ""},
        {"v3.lqg", header + '\x03' + std::string(8, '\x7f') + int32(2), {{TemplateId::Chart, 2}}, ""},
        {"v2.lqg", header + '\x02' + std::string(8, '\0') + int32(6), {{TemplateId::Chart, 6}}, ""},
        {"search.lqs", header + '\x06' + int32(5), {{TemplateId::Search, 5}}, ""},
        {"kind7.lqg", header + '\x06' + int32(7), {}, kNotOurs},
        {"kind-1.lqg", header + '\x06' + int32(-1), {}, kNotOurs},
        {"version1.lqg", header + '\x01' + int32(0), {}, kNotOurs},
        {"word.lqg", std::string(300, 'w') + '\n' + '\x06' + int32(0), {}, kNotOurs},
        {"cut.lqg", header + '\x06' + std::string("\x01\x00", 2), {}, kNotOurs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so each case counts its own boxes from zero.
        testing_support::MessageBoxRecorder boxes;
        // A kind left over from earlier. The files without a kind expect -1 during the open, which
        // proves that the router overwrites this 4 instead of passing it on.
        int pending = 4;
        RecordingOpener opener;
        opener.pending = &pending;
        void* document = chart::route_document_file(write(c.name, c.bytes), opener, pending);
        EXPECT_EQ(opener.calls, c.calls);
        EXPECT_EQ(document != nullptr, !c.calls.empty());
        EXPECT_EQ(pending, chart::kAskKind);
        // Must be an ASSERT, because the checks below index the first box.
        ASSERT_EQ(boxes.boxes().size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
        }
    }
    // A file that cannot be opened gets its own message, not the one for a foreign file, and the
    // pending kind is reset on this path too.
    testing_support::MessageBoxRecorder boxes;
    int pending = 2;
    RecordingOpener opener;
    opener.pending = &pending;
    EXPECT_EQ(chart::route_document_file((dir_ / "missing.lqg").string(), opener, pending), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kCannotOpen);
    EXPECT_EQ(pending, chart::kAskKind);
}

// Focusing a, b, c and then a again gives a, c, b: the second call moves the entry of a instead of
// adding another.
TEST(ShellWindowLists, FocusedWindowsComeFirstAndRemovalErasesEveryEntry) {
    struct Frame : chart::ChartFrameWindow {};
    Frame a, b, c;
    chart::WindowList<chart::ChartFrameWindow> frames;
    frames.bring_to_front(&a);
    frames.bring_to_front(&b);
    frames.bring_to_front(&c);
    frames.bring_to_front(&a);
    EXPECT_EQ(frames.windows(), (std::list<chart::ChartFrameWindow*>{&a, &c, &b}));
    frames.remove(&a);
    EXPECT_EQ(frames.front(), &c);
    frames.remove(&c);
    frames.remove(&b);
    // An emptied list answers null, so callers can ask for the front window without checking the
    // size first.
    EXPECT_EQ(frames.front(), nullptr);
}

// Adds a settings profile that is emptied before each test, so that load really meets absent
// values and returns the defaults.
class ShellProfile : public ShellFiles {
protected:
    void SetUp() override {
        ShellFiles::SetUp();
        platform::settings::delete_tree(platform::Hive::User, profile_.key(""));
    }
    platform::Profile profile_{"Lumetra"};
};

TEST_F(ShellProfile, PreferencesRoundTripWithTheirDefaults) {
    chart::LumetPreferences preferences;
    preferences.load(profile_);
    EXPECT_TRUE(preferences.adjust_exrights && preferences.confirm_modification &&
                preferences.confirm_failed_replacement && preferences.name_on_property_pane);
    EXPECT_FALSE(preferences.use_barchart || preferences.replace_name || preferences.replace_name_with_code);
    EXPECT_EQ(preferences.max_histogram_term, 250);
    preferences.use_barchart = true;
    // A negative term must come back unchanged, which shows that neither save nor load clamps it.
    preferences.max_histogram_term = -3;
    preferences.save(profile_);
    // A second object, so the values compared below can only have come from the settings.
    chart::LumetPreferences read;
    read.load(profile_);
    EXPECT_TRUE(read.use_barchart);
    EXPECT_EQ(read.max_histogram_term, -3);
    // A true flag is stored as the integer 1; the fallback of -1 would reveal a value that was
    // never written.
    EXPECT_EQ(profile_.get_int("Preferences", "NameOnPropertyPane", -1), 1);
}

// The documents folder already holds a chart under the sample's name. The name group is therefore
// copied and its path recorded, while the chart keeps its content and its path setting stays
// empty.
TEST_F(ShellProfile, NewUserGetsTheSamplesAndExistingFilesStay) {
    fs::create_directories(dir_ / "db");
    fs::create_directories(dir_ / "docs");
    // The sample names are kept in code page 932 and have to be converted before they are used as
    // UTF-8 file names.
    const std::string group = platform::text::cp932_to_utf8(chart::kSampleNameGroup);
    const std::string chart_file = platform::text::cp932_to_utf8(chart::kSampleChart);
    std::ofstream(dir_ / "db" / group) << "group";
    std::ofstream(dir_ / "db" / chart_file) << "chart";
    std::ofstream(dir_ / "docs" / chart_file) << "mine";

    chart::copy_sample_files((dir_ / "db").string(), (dir_ / "docs").string(), profile_);
    EXPECT_EQ(chart::profile_path(profile_, "Preferences", "PathLqn"), (dir_ / "docs" / group).string());
    EXPECT_EQ(profile_.get_string("Preferences", "PathLqg"), "");
    std::ifstream mine(dir_ / "docs" / chart_file);
    std::string content((std::istreambuf_iterator<char>(mine)), {});
    EXPECT_EQ(content, "mine");

    // A later run with the samples already copied writes nothing.
    profile_.write_string("Preferences", "PathLqn", "");
    chart::copy_sample_files((dir_ / "db").string(), (dir_ / "docs").string(), profile_);
    EXPECT_EQ(profile_.get_string("Preferences", "PathLqn"), "");
}

// The folder is the stored path up to its last slash, and a non-empty result is kept for the life
// of the object.
TEST(ShellDatabaseFolder, FolderIsCutAtTheLastSlashAndAnEmptyResultIsRetried) {
    const char* key = "Software\\Corvane\\Database";
    platform::settings::delete_value(platform::Hive::Machine, key, "Path");
    chart::DatabaseFolder folder;
    EXPECT_EQ(folder.get(), "");
    platform::settings::set_string(platform::Hive::Machine, key, "Path", "/x");
    // Cutting "/x" at its only slash leaves nothing. That counts as not found, so the next call
    // reads the setting again.
    EXPECT_EQ(folder.get(), "");
    platform::settings::set_string(platform::Hive::Machine, key, "Path", "/data/corvane/STOCK.DAT");
    EXPECT_EQ(folder.get(), "/data/corvane");
    platform::settings::set_string(platform::Hive::Machine, key, "Path", "/other/STOCK.DAT");
    // The setting has changed, but the folder found earlier is still returned.
    EXPECT_EQ(folder.get(), "/data/corvane");
}

} // namespace
