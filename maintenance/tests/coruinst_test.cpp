// The uninstaller's engine on temporary installations: the record's guards, the launcher, and
// each step of the run, with a recording `regsvr` standing in for the real one.
#include "temp_install.h"

#include <coruinst/desktop_entry.h>
#include <coruinst/uninstall_strings.h>
#include <coruinst/uninstaller.h>
#include <engine/launcher_strings.h>
#include <engine/startup_entry.h>
#include <install_record/install_record.h>

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/message_box_recorder.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

using namespace coruinst_testing;

// A record that does not describe this installation, or names the user's own files, is refused
// before anything changes; the message names the path at fault.
TEST_F(TempInstall, WrongRecordIsRefusedAndChangesNothing) {
    // The manifest holds one path a line, so appending in this mode leaves the fixture's own lines
    // intact and makes the added path the one thing at fault.
    auto add_to_manifest = [](TempInstall& t, const std::string& line) {
        std::ofstream(t.root + "/" + install_record::ManifestFile, std::ios::app) << line << "\n";
    };
    // A case can spoil the installation on disk, the settings or the Places handed to the check,
    // which is why make takes both by reference. An empty named means the refusal is known by its
    // number alone, and the loop then skips the look at the message.
    struct Case {
        const char* situation;
        std::function<void(TempInstall&, Places&)> make;
        int refusal;
        std::function<std::string(TempInstall&)> named; // a path the message names
    } cases[] = {
        {"no Path", [](TempInstall& t, Places&) { t.machine().delete_value("SOFTWARE\\Corvane", "Path"); }, 32019, {}},
        {"empty Path",
         [](TempInstall& t, Places&) { t.machine().set_string("SOFTWARE\\Corvane", "Path", ""); },
         32019,
         {}},
        {"Path = root/bin",
         [](TempInstall& t, Places&) { t.machine().set_string("SOFTWARE\\Corvane", "Path", t.root + "/bin"); },
         32018,
         {}},
        {"Path = /", [](TempInstall& t, Places&) { t.machine().set_string("SOFTWARE\\Corvane", "Path", "/"); }, 32022,
         [](TempInstall&) { return std::string("/"); }},
        {"Path = home", [](TempInstall& t, Places& p) { p.home = t.root; }, 32022,
         [](TempInstall& t) { return t.root; }},
        {"Path holds the data folder", [](TempInstall& t, Places& p) { p.data_home = t.root + "/share"; }, 32022,
         [](TempInstall& t) { return t.root; }},
        {"Path inside the settings folder",
         [](TempInstall& t, Places& p) {
             // With config_home set to base, a folder above root, the install folder lies inside
             // the settings folder. The home is moved out of base so that the case turns on
             // config_home.
             p.home = "/home/nobody-corvane";
             p.config_home = t.base;
         },
         32022, [](TempInstall& t) { return t.root; }},
        {"Path = another root (a moved install)",
         [](TempInstall& t, Places&) {
             fs::create_directories(t.base + "/other/share/corvane");
             // The copied manifest matters: without one the refusal would be 32019, as in the case
             // without a manifest. Its lines still name files under the first root, so Path and
             // manifest disagree, and the message must give the repair command for the old root,
             // not for the folder Path names.
             fs::copy_file(t.root + "/" + install_record::ManifestFile,
                           t.base + "/other/" + install_record::ManifestFile);
             t.machine().set_string("SOFTWARE\\Corvane", "Path", t.base + "/other");
         },
         32021, [](TempInstall& t) { return t.root + "/bin/corvane-install " + t.root; }},
        {"Path spelled through a link",
         [](TempInstall& t, Places&) {
             // The alias leads to the very same folder, yet the manifest spells its paths with
             // root. The expected number is the one for a moved install, so Path is held to the
             // recorded spelling and not merely to the folder it reaches.
             fs::create_directory_symlink(t.root, t.base + "/alias");
             t.machine().set_string("SOFTWARE\\Corvane", "Path", t.base + "/alias");
         },
         32021, [](TempInstall& t) { return t.base + "/alias"; }},
        {"no manifest",
         [](TempInstall& t, Places&) { fs::remove(t.root + "/" + install_record::ManifestFile); },
         32019,
         {}},
        {"the manifest names the database",
         [&](TempInstall& t, Places&) { add_to_manifest(t, t.base + "/data/corvane/ledra72.dat"); }, 32022,
         [](TempInstall& t) { return t.base + "/data/corvane/ledra72.dat"; }},
        {"the manifest names a database configured elsewhere",
         [&](TempInstall& t, Places&) {
             // This database lies outside the data folder of the case before, and the setting
             // under Database is what marks it as the user's. A guard that knew just the usual
             // place would let the manifest line through.
             write_file(t.base + "/prices/ledra72.dat", "prices");
             t.machine().set_string("Software\\Corvane\\Database", "Path", t.base + "/prices/ledra72.dat");
             add_to_manifest(t, t.base + "/prices/ledra72.dat");
         },
         32022, [](TempInstall& t) { return t.base + "/prices/ledra72.dat"; }},
        {"the manifest names a file of the desktop's folders",
         [&](TempInstall& t, Places&) { add_to_manifest(t, t.group() + "/lumet.desktop"); }, 32022,
         [](TempInstall& t) { return t.group() + "/lumet.desktop"; }},
        // What the record names outside the install folder is guarded as the manifest is.
        {"an outside entry names the database",
         [](TempInstall& t, Places&) {
             // The genuine entries are read, one is added and the whole list is written back, so
             // the refusal can come from the added entry alone. The following cases build their
             // record the same way.
             auto entries = t.outside();
             entries.push_back({install_record::Placed::Made, t.base + "/data/corvane/ledra72.dat"});
             t.write_outside(entries);
         },
         32022, [](TempInstall& t) { return t.base + "/data/corvane/ledra72.dat"; }},
        {"an outside entry names a user folder",
         [](TempInstall& t, Places&) {
             fs::create_directories(t.base + "/home/Documents");
             auto entries = t.outside();
             entries.push_back({install_record::Placed::Found, t.base + "/home/Documents"});
             t.write_outside(entries);
         },
         32022, [](TempInstall& t) { return t.base + "/home/Documents"; }},
        {"an outside entry of a menu entry's form is a folder",
         [](TempInstall& t, Places&) {
             // The name ends in .desktop and lies in the group folder, so by its form it passes
             // for a menu entry. What is on disk has to be looked at too: here it is a folder,
             // which may hold anything.
             fs::create_directories(t.group() + "/notes.desktop");
             auto entries = t.outside();
             entries.push_back({install_record::Placed::Made, t.group() + "/notes.desktop"});
             t.write_outside(entries);
         },
         32022, [](TempInstall& t) { return t.group() + "/notes.desktop"; }},
        {"an outside entry names one of the user's file types",
         [](TempInstall& t, Places&) {
             write_file(t.base + "/data/mime/packages/user.xml", "<mime-info/>");
             auto entries = t.outside();
             entries.push_back({install_record::Placed::Made, t.base + "/data/mime/packages/user.xml"});
             t.write_outside(entries);
         },
         32022, [](TempInstall& t) { return t.base + "/data/mime/packages/user.xml"; }},
        {"outside entries reached through a foreign link",
         [](TempInstall& t, Places&) {
             // After the rename and the link, the recorded paths in the group still lead to the
             // same files, but by way of a folder elsewhere. The refusal must name the link, since
             // that is what the user has to look at, not the entries behind it.
             fs::rename(t.group(), t.base + "/elsewhere");
             fs::create_directory_symlink(t.base + "/elsewhere", t.group());
         },
         32023, [](TempInstall& t) { return t.group(); }},
        {"a record of outside files that cannot be read",
         [](TempInstall& t, Places&) {
             // The entry gives a relative path, and the refusal names the record itself instead of
             // a path taken from it. A record that cannot be read is thus refused, not treated as
             // an empty one.
             write_file(t.root + "/" + install_record::OutsideFile, "made relative/path\n");
         },
         32024, [](TempInstall& t) { return t.root + "/" + install_record::OutsideFile; }},
        {"made-folders.txt names a folder the install did not make",
         [](TempInstall& t, Places&) {
             fs::create_directories(t.base + "/home/Music");
             std::ofstream(t.root + "/" + install_record::MadeFoldersFile, std::ios::app) << t.base + "/home/Music\n";
         },
         32025, [](TempInstall& t) { return t.base + "/home/Music"; }},
        {"the manifest reaches files through a link it does not list",
         [](TempInstall& t, Places&) {
             // The files are copied out before lib is removed and replaced by a link, so the
             // manifest's paths under lib still exist and none counts as missing. The difference
             // lies in the link on the way, which would lead deletions into a folder outside the
             // install.
             const std::string outside = t.base + "/outside";
             fs::create_directories(outside);
             for (const auto& entry : fs::directory_iterator(t.root + "/lib"))
                 fs::copy_file(entry.path(), outside / entry.path().filename());
             fs::remove_all(t.root + "/lib");
             fs::create_directory_symlink(outside, t.root + "/lib");
         },
         32023, [](TempInstall& t) { return t.root + "/lib"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // The framework sets the fixture up once for the whole test, so each case first takes down
        // the present installation and builds a new one. Places must be fetched after that, and
        // the last installation is left for the framework's own TearDown.
        TearDown();
        SetUp();
        Places p = places();
        c.make(*this, p);
        // Taken after the case has made its changes, so a later difference can come only from
        // check_install.
        const auto before = snapshot(base);
        const auto check = coruinst::check_install(p);
        EXPECT_EQ(check.refusal, c.refusal);
        if (c.named) {
            EXPECT_NE(check.message.find(c.named(*this)), std::string::npos) << check.message;
        }
        EXPECT_EQ(snapshot(base), before);
        EXPECT_FALSE(exists(regsvr_log));
    }
}

// The repair command the refusal of a moved install names is typed into a shell as shown: a
// folder's name with blanks, quotes or any other character comes back whole.
TEST(RepairCommand, IsQuotedForTheShell) {
    for (const std::string& path :
         {std::string("/home/a/.local/opt/corvane"), std::string(reinterpret_cast<const char*>(u8"/h/相場 アプリ 2")),
          std::string("/h/it's $HOME `x` \\ \"q\""), std::string("/h/a*b?[c]")}) {
        const std::string quoted = install_record::shell_quoted(path);
        // A real shell undoes the quoting, which proves more than comparing with an expected
        // spelling. printf %s adds no newline and leaves backslashes alone, so the output must
        // equal the path byte for byte.
        const auto echoed = testing_support::run_program("/bin/sh", {"-c", "printf %s " + quoted});
        EXPECT_EQ(echoed.out, path) << quoted;
    }
    EXPECT_EQ(install_record::shell_quoted("/home/a/corvane"), "/home/a/corvane") << "a plain path stays as it is";
}

TEST_F(TempInstall, FullRunRemovesTheInstallationAndKeepsTheUsersData) {
    fs::remove(user_hive() + ".lock"); // the fixture's writing made it
    Statuses sink;
    // The run returns its last status. In these tests 6 is the end with nothing of the install
    // left over, and 7 the end with items that could not go; data kept for the user is listed as
    // kept and does not turn 6 into 7.
    EXPECT_EQ(run(sink), 6);
    EXPECT_EQ(sink.seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(sink.problems.empty()) << sink.problems.front();
    EXPECT_TRUE(sink.keeps(base + "/data/corvane/ledra72.dat"));
    EXPECT_EQ(sink.kept_lines.size(), 1u);
    for (const std::string& gone : {root, group(), menu_file(), directory_file(),
                                    base + "/data/mime/packages/corvane-lumetra.xml",
                                    autostart() + "/" + launcher::StartupEntry::file_name()})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_TRUE(exists(base + "/data/corvane/ledra72.dat"));
    // Components last first, through regsvr -u.
    EXPECT_EQ(read_whole_file(regsvr_log), "-u " + root + "/lib/qterra.so\n-u " + root + "/lib/KZCalendar.so\n-u " +
                                               root + "/lib/CorMoji.so\n");
    platform::HiveFile user(user_hive());
    EXPECT_FALSE(user.key_exists("Software\\Corvane"));
    EXPECT_FALSE(user.key_exists("Software\\Classes\\.lqg"));
    EXPECT_TRUE(user.key_exists("Software\\Classes\\.lqp"));
    EXPECT_EQ(user.get_string("Software\\Other", "Kept"), "yes");
    EXPECT_FALSE(exists(root + "/etc")) << "the machine hive is not made again";
    EXPECT_FALSE(exists(user_hive() + ".lock")) << "the uninstaller leaves no lock of its own";
}

// The folders the install made go when the uninstall leaves them empty, with the caches the
// desktop's tools made from the install's files; a folder holding anything else stays, and so do
// the caches that serve other file types.
TEST_F(TempInstall, FoldersTheInstallMadeGoWhenLeftEmpty) {
    using install_record::Placed;
    std::string data = base + "/data", config = base + "/config";
    fs::create_directories(base + "/home");
    auto entries = outside();
    // Each cache is written and also recorded as made by the install, so the uninstaller may
    // consider it at all. Whether it goes then depends on what else its folder serves, which the
    // second half of the test turns round.
    for (const char* cache : {"globs2", "mime.cache", "version", "application/x-lumetra-definition.xml"}) {
        write_file(data + "/mime/" + cache, "derived");
        entries.push_back({Placed::Made, data + "/mime/" + cache});
    }
    write_file(data + "/applications/mimeinfo.cache", "[MIME Cache]\n");
    entries.push_back({Placed::Made, data + "/applications/mimeinfo.cache"});
    write_outside(entries);
    // This file keeps menus from becoming empty although the folder is recorded as made, while
    // applications-merged inside it still goes. The home is in the same list and is empty, yet
    // must stay.
    write_file(config + "/menus/user.menu", "<Menu/>");
    write_made_folders({root, config + "/autostart", config + "/menus", config + "/menus/applications-merged",
                        data + "/desktop-directories", data + "/applications", data + "/applications/corvane",
                        data + "/mime", data + "/mime/packages", data + "/mime/application", base + "/home"});
    // write_manifest lists what is in the install folder at that moment, so it follows the changes
    // to the records. Files added to the folder after it count as the user's own.
    write_manifest();
    Statuses sink;
    EXPECT_EQ(run(sink), 6) << (sink.problems.empty() ? "" : sink.problems.front());
    for (const std::string& gone : {config + "/autostart", config + "/menus/applications-merged",
                                    data + "/desktop-directories", data + "/applications", data + "/mime"})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_EQ(read_whole_file(config + "/menus/user.menu"), "<Menu/>");
    EXPECT_TRUE(exists(base + "/data/corvane/ledra72.dat"));
    EXPECT_TRUE(exists(base + "/home")) << "the home folder is never removed";

    // Folders holding the user's files stay, and the caches that list the user's types.
    TearDown();
    SetUp();
    // SetUp has built another installation, so the path is taken from base again before anything
    // is written.
    data = base + "/data";
    // One foreign package file keeps mime and its globs2, and one foreign desktop entry does the
    // same for applications and mimeinfo.cache. Both caches are recorded as made, so it is the
    // foreign files and not the record that save them.
    write_file(data + "/mime/packages/other.xml", "<mime-info/>");
    write_file(data + "/mime/globs2", "derived");
    write_file(data + "/applications/other.desktop", desktop_entry("/usr/bin/other"));
    write_file(data + "/applications/mimeinfo.cache", "[MIME Cache]\ntext/x-other=other.desktop;\n");
    entries = outside();
    entries.push_back({Placed::Made, data + "/mime/globs2"});
    entries.push_back({Placed::Made, data + "/applications/mimeinfo.cache"});
    write_outside(entries);
    write_made_folders({root, data + "/mime", data + "/applications"});
    write_manifest();
    Statuses kept;
    EXPECT_EQ(run(kept), 6);
    EXPECT_TRUE(exists(data + "/mime/packages/other.xml"));
    EXPECT_TRUE(exists(data + "/mime/globs2"));
    EXPECT_TRUE(exists(data + "/applications/other.desktop"));
    EXPECT_TRUE(exists(data + "/applications/mimeinfo.cache"));
}

// The install folder goes only when the install made it: a folder that was there before stays,
// empty, and so does a folder of a made folder's name made again since.
TEST_F(TempInstall, FoldersTheInstallDidNotMakeStay) {
    const std::string autostart_folder = autostart();
    // The order is the point: the folder is recorded first, then removed and created again under
    // the same path. The record therefore describes the earlier folder, and a match of the path
    // alone must not be enough to delete the new one. Root is left out of the list, which stands
    // for an install into a folder that already existed.
    write_made_folders({autostart_folder});
    fs::remove_all(autostart_folder);
    fs::create_directories(autostart_folder); // made again by the user: another folder
    write_manifest();
    Statuses sink;
    EXPECT_EQ(run(sink), 6) << (sink.problems.empty() ? "" : sink.problems.front());
    EXPECT_TRUE(fs::is_directory(root));
    // Empty means that the record files went as well, though they lie in the folder that stays.
    // Both folders are reported as kept, so the status is still 6.
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_TRUE(sink.keeps(root));
    EXPECT_TRUE(fs::is_directory(autostart_folder));
    EXPECT_TRUE(sink.keeps(autostart_folder));
    EXPECT_FALSE(exists(group()));
}

TEST_F(TempInstall, ComponentResultsDecideFailures) {
    struct Case {
        // The exit code regsvr gives for a component, by its file name. Codes 3 and 4 mean there
        // is nothing the uninstaller could undo, so the run still ends at 6; code 1, and an
        // unlisted one such as 9, count as failures and give 7.
        std::map<std::string, int> exits;
        int status;
    } cases[] = {
        {{{"KZCalendar.so", 4}}, 6}, // no DllUnregisterServer
        {{{"qterra.so", 3}}, 6},     // cannot be loaded
        {{{"qterra.so", 1}}, 7},     // the entry point failed
        {{{"CorMoji.so", 9}}, 7},    // anything else
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // Set after SetUp, because the codes belong to the installation just built.
        set_regsvr_exits(c.exits);
        Statuses sink;
        EXPECT_EQ(run(sink), c.status) << c.exits.begin()->first;
    }
}

TEST_F(TempInstall, SharedFilesFollowTheirCounts) {
    const std::string outside = base + "/elsewhere/c.so";
    write_file(root + "/lib/a.so", "a");
    write_file(root + "/lib/b.so", "b");
    write_file(outside, "c");
    const std::string files[] = {root + "/lib/a.so", root + "/lib/b.so", root + "/lib/missing.so", outside};
    for (int n = 0; n < 4; ++n)
        machine().set_string(install_record::SuiteKey, "InstalledFiles" + std::to_string(n), files[n]);
    const char* counts_key = coruinst::kSharedFilesKey;
    // Four outcomes follow. a.so goes from 2 to 1 and stays for its other user. b.so goes from 1
    // to nothing, and count and file both go. missing.so loses its count without a complaint, as
    // there is no file to delete. c.so lies outside the install folder: count and file stay
    // untouched, and it is reported, which makes the status 7.
    machine().set_number(counts_key, files[0], 2);
    machine().set_number(counts_key, files[1], 1);
    machine().set_number(counts_key, files[2], 1);
    machine().set_number(counts_key, outside, 1);
    write_manifest();
    // Keep the machine hive to look at the counts afterwards.
    std::string manifest = read_whole_file(root + "/" + install_record::ManifestFile);
    // The hive and its lock must outlive the run, or there would be no counts to read. a.so is
    // taken out so that its count alone decides about it. Each line must be present: erase throws
    // when find returns npos.
    for (const std::string& kept : {machine_hive() + "\n", machine_hive() + ".lock\n", root + "/lib/a.so\n"})
        manifest.erase(manifest.find(kept), kept.size());
    write_file(root + "/" + install_record::ManifestFile, manifest);

    Statuses sink;
    EXPECT_EQ(run(sink), 7);
    EXPECT_EQ(machine().get_number(counts_key, files[0]), 1u);
    EXPECT_TRUE(exists(files[0]));
    EXPECT_FALSE(machine().get_number(counts_key, files[1]));
    EXPECT_FALSE(exists(files[1]));
    EXPECT_EQ(read_whole_file(regsvr_log).find("b.so"), std::string::npos) << "a released file is not loaded";
    EXPECT_FALSE(machine().get_number(counts_key, files[2]));
    EXPECT_FALSE(sink.names(files[2]));
    EXPECT_EQ(machine().get_number(counts_key, outside), 1u);
    EXPECT_EQ(read_whole_file(outside), "c");
    EXPECT_TRUE(sink.names(outside));
}

// A target counts as the install's when it lies directly in bin: quotes and a %f do not hide it,
// while bin/sub/x, a bare program name and /usr/bin/true are left alone. The rule is the same for
// the group, the autostart folder and the desktop.
TEST_F(TempInstall, ShortcutsGoOnlyWhenTheyStartAProgramOfTheInstall) {
    struct Case {
        std::string folder, name, exec;
        bool deleted;
    } cases[] = {
        {group(), "lumet.desktop", "\"" + root + "/bin/lumet\" %f", true},
        {group(), "sub.desktop", root + "/bin/sub/x", false},
        {group(), "relative.desktop", "lumet", false},
        {autostart(), launcher::StartupEntry::file_name(), root + "/bin/CorMenu", true},
        {desktop(), "corspr.desktop", root + "/bin/corspr", true},
        {desktop(), "true.desktop", "/usr/bin/true", false},
    };
    // Made after the fixture wrote its manifest, so this folder is not listed and keeps bin, and
    // with it root, from becoming empty.
    fs::create_directories(root + "/bin/sub");
    for (const auto& c : cases)
        write_file(c.folder + "/" + c.name, desktop_entry(c.exec));
    Statuses sink;
    EXPECT_EQ(run(sink), 7) << "bin/sub stays, the install folder with it";
    for (const auto& c : cases)
        EXPECT_EQ(exists(c.folder + "/" + c.name), !c.deleted) << c.name;
    // The two entries that stay hold the group folder, and the menu file that shows the group has
    // to stay with it. The menu file is the install's own and is reported as left over; the
    // entries are merely reported as kept.
    EXPECT_TRUE(exists(group())) << "a shortcut left over keeps the group";
    EXPECT_TRUE(exists(menu_file()));
    EXPECT_TRUE(sink.names(menu_file()));
    EXPECT_TRUE(sink.keeps(group() + "/sub.desktop"));
    EXPECT_FALSE(sink.names(group() + "/sub.desktop")) << "not the install's";
}

TEST(ReadShortcut, ReadsTargetArgumentsAndRefusesWhatIsNoEntry) {
    // mkdtemp writes the folder's name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/coruinst-entry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // The good entries show the unquoting: field codes such as %f and %U vanish, %% becomes %,
    // escaped quotes become plain ones, and blanks round the equals sign, CRLF and other groups do
    // no harm. Of the results, -1 is an empty or absent file, -2 one without the Desktop Entry
    // group, and -3 one without a usable Exec, either absent or with a quote left open.
    struct Case {
        const char* text;
        int result;
        const char* target;
        const char* arguments;
    } cases[] = {
        {"[Desktop Entry]\nExec=\"/opt/a b/lumet\" %f --x\nPath=/w\nIcon=i\n", 0, "/opt/a b/lumet", "--x"},
        {"[Desktop Entry]\nExec=/bin/echo \"say \\\"hi\\\"\" 100%%\n", 0, "/bin/echo", "say \"hi\" 100%"},
        {"[Other]\nExec=/x\n[Desktop Entry]\r\nExec = /y %U\r\n", 0, "/y", ""},
        {"", -1, "", ""},
        {"[Other]\nExec=/x\n", -2, "", ""},
        {"[Desktop Entry]\nName=x\n", -3, "", ""},
        {"[Desktop Entry]\nExec=\"/x\n", -3, "", ""},
    };
    for (const auto& c : cases) {
        write_file(dir + "/e.desktop", c.text);
        // A fresh Shortcut for each case, so a refused entry must leave target and arguments empty
        // and cannot pass on values from the case before.
        coruinst::Shortcut s;
        EXPECT_EQ(coruinst::ReadShortcut(dir + "/e.desktop", s), c.result) << c.text;
        EXPECT_EQ(s.target, c.target);
        EXPECT_EQ(s.arguments, c.arguments);
    }
    coruinst::Shortcut s;
    EXPECT_EQ(coruinst::ReadShortcut("", s), -1);
    EXPECT_EQ(coruinst::ReadShortcut(dir + "/missing.desktop", s), -1);
    write_file(dir + "/e.desktop", "[Desktop Entry]\nExec=/bin/sh\nPath=/w\nIcon=i\n");
    ASSERT_EQ(coruinst::ReadShortcut(dir + "/e.desktop", s), 0);
    EXPECT_EQ(s.working_folder, "/w");
    EXPECT_EQ(s.icon, "i");
    // The entry has no key for this, so 1 is the value a successful read gives by itself.
    EXPECT_EQ(s.show_command, 1);
    fs::remove_all(dir);
}

TEST_F(TempInstall, OnlyRecordedFilesGoAndLinksAreNeverFollowed) {
    const std::string outside = base + "/outside";
    write_file(outside + "/keep.txt", "keep");
    // Neither this file nor the link below is in the manifest, which was written earlier. Both
    // must stay, and since they keep bin and lib from becoming empty, the run ends at 7.
    write_file(root + "/bin/notes.txt", "the user's own");
    fs::create_directory_symlink(outside, root + "/lib/x");
    Statuses sink;
    EXPECT_EQ(run(sink), 7);
    EXPECT_EQ(read_whole_file(root + "/bin/notes.txt"), "the user's own");
    // The link itself must survive, and the file behind it too: a removal that walked through the
    // link would delete keep.txt outside the installation.
    EXPECT_TRUE(fs::is_symlink(root + "/lib/x"));
    EXPECT_EQ(read_whole_file(outside + "/keep.txt"), "keep");
    EXPECT_TRUE(sink.keeps(root + "/bin/notes.txt"));
    EXPECT_TRUE(sink.keeps(root + "/lib/x"));
    EXPECT_TRUE(sink.names(root + "/lib")) << "the folders holding them stay";
    EXPECT_FALSE(exists(root + "/bin/lumet"));
}

// The launcher: a stub registered under the launcher's name, answering as scripted.
class LauncherStub {
public:
    // Pass registers as false for a stub that is expected to end before it takes the name.
    // Otherwise the constructor waits about five seconds at most for the name to appear; without
    // this wait close_launcher could look too early, find no launcher and take the lock at once.
    LauncherStub(const std::string& log, std::vector<std::string> extra, bool registers = true) {
        std::vector<std::string> args{"corvane-stub-window", "--name", launcher::kChannelName, "--log", log};
        args.insert(args.end(), extra.begin(), extra.end());
        process = platform::Process::start(platform::paths::join(platform::paths::suite_bin_dir(), "corvane-stub-window"), args);
        for (int i = 0; registers && i < 1000 && !platform::find_program_by_name(launcher::kChannelName); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LauncherStub() {
        // A stub that is still running is ended here, so its name and lock cannot reach the next
        // case or test. The wait lets the process be gone before another stub starts.
        if (process && process->kill()) process->wait_for(10000);
    }
    std::optional<platform::Process> process;
};

// The stub writes its log from another process, so the text may arrive late. After about five
// seconds the content is returned as it is, and the caller's comparison then shows what was really
// written.
std::string wait_for_log(const std::string& log, const std::string& text) {
    for (int i = 0; i < 500; ++i) {
        std::string content = read_whole_file(log);
        if (content.find(text) != std::string::npos) return content;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return read_whole_file(log);
}

TEST_F(TempInstall, LauncherThatStaysRefusesTheRun) {
    struct Case {
        // Answer 0 to message 2 means the launcher will not close, and it is then sent message 3.
        // Answer 1 is taken as consent, so no message 3 follows, but the stub does not end and the
        // run must be refused all the same.
        std::vector<std::string> stub;
        const char* log;
    } cases[] = {
        {{"--answer", "2=0"}, "message 2\nmessage 3\n"}, // a program of the suite still runs
        {{"--answer", "2=1"}, "message 2\n"},            // says it closes, but stays
    };
    for (const auto& c : cases) {
        const std::string log = base + "/launcher.log";
        // Both cases use one path, and the comparison is with the whole log, so lines of the first
        // stub must not remain.
        fs::remove(log);
        LauncherStub stub(log, c.stub);
        testing_support::MessageBoxRecorder boxes;
        EXPECT_FALSE(coruinst::close_launcher(launcher::kChannelName, {2000, 500}));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, coruinst::uninstall_string(61228));
        // Waiting for the full text and then comparing for equality catches both a missing message
        // and one too many.
        EXPECT_EQ(wait_for_log(log, c.log), c.log);
        EXPECT_TRUE(stub.process->running());
    }
}

TEST_F(TempInstall, ClosedLauncherStaysClosedForTheRun) {
    const std::string log = base + "/launcher.log";
    LauncherStub stub(log, {"--single-instance", "--answer", "2=1", "--end-after-1"});
    testing_support::MessageBoxRecorder boxes;
    // The result holds the launcher's lock and must live to the end of the test. Were it dropped
    // here, the lock would be free again and the late launcher could start.
    auto lock = coruinst::close_launcher(launcher::kChannelName);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(stub.process->wait_for(5000), platform::WaitResult::Ended);

    // A launcher started while the uninstaller runs finds its lock taken and ends.
    LauncherStub late(log, {"--single-instance"}, false);
    EXPECT_EQ(late.process->wait_for(5000), platform::WaitResult::Ended);
    EXPECT_NE(read_whole_file(log).find("already running"), std::string::npos);
    EXPECT_FALSE(platform::find_program_by_name(launcher::kChannelName));
}

TEST_F(TempInstall, WithoutLauncherTheLockIsTakenAtOnce) {
    testing_support::MessageBoxRecorder boxes;
    // With no stub running there is nobody to ask, so the lock comes without a message box. The
    // result is a temporary and gives the lock back at the end of the statement.
    EXPECT_TRUE(coruinst::close_launcher(launcher::kChannelName));
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
