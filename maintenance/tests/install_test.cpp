// Installing the suite: the installed tree runs on its own, the install record, database and
// registrations are in place, the desktop knows the programs and the document types, a
// reinstall keeps the user's data, and a folder that is not the suite's is refused untouched.
#include "install_session.h"

#include "desktop_files.h"

#include <engine/startup_entry.h>
#include <install_record/install_record.h>
#include <platform/text_encoding.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <testing/unwritable.h>

namespace {

namespace fs = std::filesystem;
using install_test::complete;
using install_test::copy_suite;
using install_test::files_below;
using install_test::Home;
using install_test::installed_suite;
using install_test::lines_of;
using install_test::machine_value;
using install_test::run_in;
using testing_support::read_whole_file;
using testing_support::run_program;

// Narrow literals here are code page 932, while the installed file names are UTF-8. The u8 literal
// keeps the bytes right, and the cast is needed because its type is char8_t.
const std::string kChart = reinterpret_cast<const char*>(u8"移動平均.lqg");
const std::string kNameGroup = reinterpret_cast<const char*>(u8"お気に入り.lqn");

// Holds for programs started with the home's XDG_DATA_HOME, which is what run_in sets by default.
std::string database_of(const Home& home) {
    return home.data + "/corvane/ledra72.dat";
}
// The record lies inside the install folder, so files_below(prefix) finds it too and it has to
// list itself.
std::string record_of(const Home& home) {
    return home.prefix + "/" + install_record::ManifestFile;
}

// Inside the double quotes a dollar sign, backtick, quote and backslash each get a backslash. A
// percent sign is doubled instead, because a single one starts a field code such as %f:
// /x/100%/lumet becomes "/x/100%%/lumet".
TEST(DesktopEntryText, ExecArgumentsAreQuotedAsTheDesktopEntryRulesSay) {
    struct Case {
        std::string argument, quoted;
    } cases[] = {
        {"/opt/corvane/bin/lumet", "\"/opt/corvane/bin/lumet\""},
        {"/home/a b/bin/lumet", "\"/home/a b/bin/lumet\""},
        {"/x/$HOME/`id`/\"q\"/lumet", "\"/x/\\$HOME/\\`id\\`/\\\"q\\\"/lumet\""},
        {"/x/back\\slash", "\"/x/back\\\\slash\""},
        {"/x/100%/lumet", "\"/x/100%%/lumet\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(corvane_install::exec_argument(c.argument), c.quoted) << c.argument;
    // A value escapes its backslashes once more: an Exec line reads back as the quoted argument.
    EXPECT_EQ(corvane_install::desktop_value("\"/x/back\\\\slash\""), "\"/x/back\\\\\\\\slash\"");
}

TEST(Installation, TreeRunsFromItsFolderAndTheRecordListsEveryFile) {
    // The first test to ask for the suite performs the installation and the later ones share it. A
    // failure is kept in install_error, so each test using it asserts on that first and stops
    // there with the installer's own message.
    const Home& suite = installed_suite();
    ASSERT_EQ(suite.install_error, "");
    for (const char* file :
         {"bin/lumet", "bin/CorMenu", "bin/corvane-install", "bin/ledra-dbtool", "bin/regsvr", "bin/comcall",
          "lib/qterra.so", "lib/KZCalendar.so", "lib/libLedra72.so", "lib/libledra_dbtool_commands.so",
          "share/corvane/icons/lumet.svg", "share/corvane/demo_search.sv", "etc/machine.reg"})
        EXPECT_TRUE(fs::is_regular_file(suite.prefix + "/" + file)) << file;
    EXPECT_TRUE(fs::is_regular_file(suite.prefix + "/share/corvane/" + kChart));
    EXPECT_TRUE(fs::is_regular_file(suite.prefix + "/share/corvane/" + kNameGroup));

    // Every program and library finds what it needs through its own RUNPATH.
    for (const char* folder : {"/bin", "/lib"}) {
        // The list holds everything below the folder that is not itself a folder, so a script or
        // data file put into bin or lib would fail the checks below.
        for (const auto& file : files_below(suite.prefix + folder)) {
            // run_in drops LD_LIBRARY_PATH, so a search path of the calling session cannot hide a
            // library that the installed tree fails to find.
            const auto ldd = run_in(suite, "/usr/bin/ldd", {file});
            EXPECT_EQ(ldd.exit_code, 0) << file << ldd.err;
            EXPECT_EQ(ldd.out.find("not found"), std::string::npos) << file << "\n" << ldd.out;
            // The text is matched with readelf's own spacing. One value serves both folders:
            // $ORIGIN is the file's own folder, so from PREFIX/bin and from PREFIX/lib alike
            // $ORIGIN/../lib leads to PREFIX/lib.
            const auto dynamic = run_program("/usr/bin/readelf", {"-d", file});
            EXPECT_NE(dynamic.out.find("(RUNPATH)            Library runpath: [$ORIGIN/../lib]"), std::string::npos)
                << file;
        }
    }
    // Both sides are lists of full paths and files_below sorts its own by bytes. A missing, extra,
    // repeated or misplaced line in the record therefore fails, and so does a prefix spelled in
    // another way.
    EXPECT_EQ(lines_of(read_whole_file(record_of(suite))), files_below(suite.prefix));
}

TEST(Installation, MachineHiveRecordsTheInstallAndTheDatabase) {
    const Home& suite = installed_suite();
    ASSERT_EQ(suite.install_error, "");
    // The hive is expected to hold the resolved path, which differs from suite.prefix when the
    // temporary folder is reached through a link.
    const std::string prefix = fs::canonical(suite.prefix).string();
    EXPECT_EQ(machine_value(suite, "Software\\Corvane", "Path"), prefix);
    EXPECT_EQ(machine_value(suite, "Software\\Corvane", "IconFolder"), "corvane");
    // nullopt means that the value does not exist; an empty string stored under that name would
    // fail here.
    EXPECT_EQ(machine_value(suite, "Software\\Corvane", "InstalledFiles0"), std::nullopt);
    EXPECT_EQ(machine_value(suite, "Software\\Corvane\\Database", "Path"), database_of(suite));
    // The size of a database made without --demo. The demo test below uses the same number as the
    // size its own database has to exceed, so the two change together.
    EXPECT_EQ(fs::file_size(database_of(suite)), 7094272u);
    // The samples are copied from the install folder into the user's data folder byte for byte.
    // The reinstall test later changes the user's copy of the chart, which is one reason why it
    // has to run after this one.
    EXPECT_EQ(read_whole_file(suite.data + "/corvane/" + kChart),
              read_whole_file(suite.prefix + "/share/corvane/" + kChart));
    EXPECT_EQ(read_whole_file(suite.data + "/corvane/" + kNameGroup),
              read_whole_file(suite.prefix + "/share/corvane/" + kNameGroup));
    // Asks an installed program as well as the hive: run_in removes the test's own settings
    // folder, so the answer cannot come from there.
    const auto where = run_in(suite, suite.prefix + "/bin/ledra-dbtool", {"where"});
    EXPECT_EQ(where.exit_code, 0) << where.err;
    EXPECT_EQ(where.out, database_of(suite) + "\n");
}

TEST(Installation, ComModulesAreRegisteredFromTheInstallFolder) {
    const Home& suite = installed_suite();
    ASSERT_EQ(suite.install_error, "");
    // The closing slash matters for the prefix test below: without it a module in a neighbouring
    // folder such as PREFIX/lib2 would pass.
    const std::string lib = fs::canonical(suite.prefix).string() + "/lib/";
    const auto calendar = run_in(suite, suite.prefix + "/bin/comcall", {"KZCalendar.DayOfWeek", "Version"});
    EXPECT_EQ(calendar.exit_code, 0) << calendar.err;
    EXPECT_EQ(calendar.out, "Version = 65536\n");
    // An empty database has no prices: the object is there and answers with its own error.
    const auto prices = run_in(suite, suite.prefix + "/bin/comcall", {"Quoterra.Prices", "Read", "1301"});
    // The exit code alone would not tell a missing object from one that answers with an error; the
    // source named in the output does.
    EXPECT_EQ(prices.exit_code, 1) << prices.out << prices.err;
    EXPECT_NE(prices.out.find("source: Quoterra.Prices.1"), std::string::npos) << prices.out;
    for (const char* clsid : {"{28CEBC03-E40D-11D1-A405-0080C88597E5}", "{D042F132-B62C-4D2F-85B8-758905F1FA52}"}) {
        auto server = machine_value(suite, std::string("Software\\Classes\\CLSID\\") + clsid + "\\InprocServer32", "");
        // Has to stop the test, since the next line dereferences the value.
        ASSERT_TRUE(server) << clsid;
        // Searching backwards from position 0 can only match at position 0, so this asks whether
        // the server's path starts with the lib folder.
        EXPECT_EQ(server->rfind(lib, 0), 0u) << *server;
    }
}

TEST(Installation, DesktopEntriesAreValidAndLumetOpensTheDocumentTypes) {
    const Home& suite = installed_suite();
    ASSERT_EQ(suite.install_error, "");
    const std::string group = suite.data + "/applications/corvane";
    std::vector<std::string> entries = files_below(group);
    // An empty group would let the loop below pass without checking one menu entry.
    ASSERT_FALSE(entries.empty());
    // These two lie outside the group's folder, so files_below did not find them. The start-up
    // entry exists because the shared suite was completed with --autostart.
    entries.push_back(suite.data + "/desktop-directories/corvane.directory");
    entries.push_back(suite.config + "/autostart/" + launcher::StartupEntry::file_name());
    for (const auto& entry : entries) {
        const auto check = run_program("/usr/bin/desktop-file-validate", {entry});
        EXPECT_EQ(check.exit_code, 0) << entry << "\n" << check.out << check.err;
        // The output is searched as well as the exit code; a remark that does not contain the word
        // "error" is let through.
        EXPECT_EQ(check.out.find("error"), std::string::npos) << entry << "\n" << check.out;
    }
    const std::string bin = fs::canonical(suite.prefix).string() + "/bin/";
    // The searches below include the line breaks on both sides, so a whole line has to match.
    // "\nName=Lumetra\n" is found neither in a GenericName line nor in a longer name.
    const std::string lumet = read_whole_file(group + "/lumet.desktop");
    EXPECT_NE(lumet.find("\nName=Lumetra\n"), std::string::npos) << lumet;
    EXPECT_NE(lumet.find("\nExec=\"" + bin + "lumet\" %f\n"), std::string::npos) << lumet;
    EXPECT_NE(lumet.find("\nMimeType=application/x-lumetra-definition;application/x-lumetra-namegroup;"
                         "application/x-lumetra-searcher;application/x-lumetra-performancereport;\n"),
              std::string::npos)
        << lumet;
    const std::string menu = read_whole_file(group + "/CorMenu.desktop");
    // The literal is code page 932 and the entry is UTF-8, hence the conversion before the search.
    EXPECT_NE(menu.find("\nName=" + platform::text::cp932_to_utf8("相場アプリケーション メニュー") + "\n"),
              std::string::npos);
    EXPECT_NE(menu.find("\nCategories=X-Corvane;\n"), std::string::npos) << menu;
    EXPECT_NE(read_whole_file(suite.config + "/menus/applications-merged/corvane.menu")
                  .find("<Category>X-Corvane</Category>"),
              std::string::npos);

    // A line of globs2 starts with a weight, as in 50:type:*.ext. The search begins at the type,
    // so the weight does not matter.
    const std::string globs = read_whole_file(suite.data + "/mime/globs2");
    for (const char* line : {"application/x-lumetra-definition:*.lqg", "application/x-lumetra-namegroup:*.lqn",
                             "application/x-lumetra-searcher:*.lqs", "application/x-lumetra-performancereport:*.lqi"})
        EXPECT_NE(globs.find(line), std::string::npos) << line;
    // The suite must not claim this extension for any type.
    EXPECT_EQ(globs.find("*.lqp"), std::string::npos);
}

TEST(Installation, LauncherStartsAtLoginWhenAsked) {
    const Home& suite = installed_suite();
    ASSERT_EQ(suite.install_error, "");
    launcher::StartupEntry startup({}, suite.config + "/autostart");
    EXPECT_TRUE(startup.exists());
    const std::string entry = read_whole_file(suite.config + "/autostart/" + launcher::StartupEntry::file_name());
    // The line break right after the closing quote shows that the launcher is started without
    // arguments.
    EXPECT_NE(entry.find("\nExec=\"" + fs::canonical(suite.prefix).string() + "/bin/CorMenu\"\n"), std::string::npos)
        << entry;
}

// Last of this suite: it installs over the installation the others read, without --autostart.
TEST(Installation, ReinstallKeepsTheUsersDataAndRenewsTheRecord) {
    const Home& suite = installed_suite();
    ASSERT_EQ(suite.install_error, "");
    {
        // Opened for reading and writing so that the file is not emptied. Seven bytes are
        // overwritten at offset 4096, which keeps the size, so only a comparison of the contents
        // can show a database that was made anew. The block closes both streams, and so writes
        // them out, before the files are read back.
        std::fstream database(database_of(suite), std::ios::in | std::ios::out | std::ios::binary);
        database.seekp(4096);
        database.write("changed", 7);
        std::ofstream(suite.data + "/corvane/" + kChart, std::ios::app) << "mine";
    }
    // Read after the changes: the reinstall has to keep the user's edited state, not the state of
    // the first installation.
    const std::string database = read_whole_file(database_of(suite));
    const std::string chart = read_whole_file(suite.data + "/corvane/" + kChart);
    // The inode number tells a new file from an old one rewritten in place, even when both have
    // the same contents.
    struct stat before {};
    ASSERT_EQ(::stat(record_of(suite).c_str(), &before), 0);

    // The folder is full by now, but its files are in the record, so the check accepts it. The
    // refusal test below covers a file that the record lacks.
    const auto check = run_in(suite, CORVANE_BUILD_BIN_DIR "/corvane-install", {"--check", suite.prefix});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    ASSERT_EQ(copy_suite(suite).exit_code, 0);
    const auto again = complete(suite);
    ASSERT_EQ(again.exit_code, 0) << again.err;

    // Compared inside EXPECT_TRUE so that a failure does not print two databases of several
    // megabytes.
    EXPECT_TRUE(read_whole_file(database_of(suite)) == database);
    EXPECT_EQ(read_whole_file(suite.data + "/corvane/" + kChart), chart);
    struct stat after {};
    ASSERT_EQ(::stat(record_of(suite).c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the record is written anew";
    // Copying again over the old tree must neither leave stale lines in the record nor add lines
    // twice.
    EXPECT_EQ(lines_of(read_whole_file(record_of(suite))), files_below(suite.prefix));
    EXPECT_EQ(machine_value(suite, "Software\\Corvane\\Database", "Path"), database_of(suite));
    // Reinstalled without --autostart: the start-up entry the first installation made is gone.
    EXPECT_FALSE(launcher::StartupEntry({}, suite.config + "/autostart").exists());
}

// A module that cannot be registered stops the installation; the record still lists everything
// copied. Once the module is whole again, an installation with the demo database and without the
// launcher at login completes.
TEST(InstallationWithDemo, FailedRegistrationLeavesTheRecordAndARetryCompletes) {
    // A home of its own, because this test damages a module and would spoil the shared suite for
    // the others.
    const Home home = install_test::make_home("demo", "corvane");
    ASSERT_EQ(copy_suite(home).exit_code, 0);
    const std::string module = home.prefix + "/lib/KZCalendar.so";
    // Only the content changes and the path stays, so the list of copied files is still the same.
    // The temporary stream is closed at the end of the statement, before the installer reads the
    // module.
    std::ofstream(module, std::ios::trunc) << "not a module";
    const auto failed = complete(home, {"--demo"});
    EXPECT_EQ(failed.exit_code, 1);
    // The message is expected to name the module by its resolved path, so the expected text is
    // resolved as well.
    EXPECT_NE(failed.err.find(fs::canonical(module).string()), std::string::npos) << failed.err;
    EXPECT_EQ(lines_of(read_whole_file(record_of(home))), files_below(home.prefix));

    // The damaged module is still there, and copy_file reports an error on an existing target
    // unless it is told to overwrite.
    fs::copy_file(CORVANE_BUILD_DIR "/lib/KZCalendar.so", module, fs::copy_options::overwrite_existing);
    // Only the completion is repeated, not the copy, so it has to cope with whatever its failed
    // run left behind.
    const auto done = complete(home, {"--demo"});
    ASSERT_EQ(done.exit_code, 0) << done.err;
    EXPECT_GT(fs::file_size(database_of(home)), 7094272u) << "the demo database holds prices";
    // The same call ends with 1 on the empty database in
    // ComModulesAreRegisteredFromTheInstallFolder; here it has to find prices.
    const auto prices = run_in(home, home.prefix + "/bin/comcall", {"Quoterra.Prices", "Read", "1301"});
    EXPECT_EQ(prices.exit_code, 0) << prices.out << prices.err;
    EXPECT_FALSE(launcher::StartupEntry({}, home.config + "/autostart").exists());
    EXPECT_TRUE(fs::is_regular_file(home.data + "/corvane/" + kNameGroup));
    fs::remove_all(home.root); // a whole suite: the test's folder need not hold two at once
}

// A copy that stops half way (here at a folder that refuses writes) leaves the record of what it
// copied and says how to go on; running the script again completes the installation.
TEST(InstallationFailedCopy, LeavesTheRecordAndARetryCompletes) {
    const Home home = install_test::make_home("failed-copy", "corvane");
    // Made beforehand so that there is a folder to lock. It holds no file, so the script still
    // takes the install folder as a new one and fails only when it copies into lib.
    fs::create_directories(home.prefix + "/lib");
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    // Checked before the pointer is turned into a std::string, which must not be built from null.
    ASSERT_TRUE(source);
    const std::vector<std::string> script{std::string(source) + "/scripts/install.sh", home.prefix, "--build-dir",
                                          CORVANE_BUILD_DIR};
    {
        // The lock lasts to the end of this block, because the retry below has to write into the
        // same folder.
        testing_support::Unwritable locked(home.prefix + "/lib");
        ASSERT_TRUE(locked.ok());
        const auto failed = run_in(home, "/bin/bash", script);
        EXPECT_EQ(failed.exit_code, 1);
        EXPECT_NE(failed.err.find("copying the suite into " + home.prefix + " stopped"), std::string::npos)
            << failed.err;
        EXPECT_NE(failed.err.find("scripts/install.sh"), std::string::npos) << failed.err;
    }
    // The record has to match a partial tree exactly: it may not name files that the stopped copy
    // never reached.
    EXPECT_EQ(lines_of(read_whole_file(record_of(home))), files_below(home.prefix));
    // The same command with nothing cleaned up in between, so the script has to accept its own
    // half-filled folder.
    const auto retried = run_in(home, "/bin/bash", script);
    ASSERT_EQ(retried.exit_code, 0) << retried.out << retried.err;
    EXPECT_EQ(lines_of(read_whole_file(record_of(home))), files_below(home.prefix));
    // The database's place and its making are the installer's last lines.
    EXPECT_NE(retried.out.find("the database " + database_of(home) + " was made"), std::string::npos) << retried.out;
    fs::remove_all(home.root);
}

// What --check refuses, before anything is copied: the message names the folder and nothing is
// written anywhere.
TEST(InstallCheck, RefusesFoldersThatAreNotTheSuitesAndWritesNothing) {
    const Home home = install_test::make_home("refused", "corvane");
    const std::string check = CORVANE_BUILD_BIN_DIR "/corvane-install";
    // make_home does not create the install folder, so this first check meets a path that does not
    // exist yet.
    EXPECT_EQ(run_in(home, check, {"--check", home.prefix}).exit_code, 0) << "a new folder";
    fs::create_directories(home.prefix);
    EXPECT_EQ(run_in(home, check, {"--check", home.prefix}).exit_code, 0) << "an empty folder";

    struct Case {
        const char* what;
        std::string prefix;
        // A plain function pointer: the lambdas can capture nothing and get the folder as their
        // argument.
        void (*prepare)(const std::string& prefix);
    } cases[] = {
        {"a foreign file", home.root + "/foreign",
         [](const std::string& p) {
             fs::create_directories(p + "/bin");
             // The file lies in a folder that the suite has too, so a familiar folder name is not
             // enough for the check to accept it.
             std::ofstream(p + "/bin/notes.txt") << "x";
         }},
        {"a file", home.root + "/plain", [](const std::string& p) { std::ofstream(p) << "x"; }},
        // Narrow literals are code page 932: this name is not UTF-8.
        {"a name that is not UTF-8", home.root + "/相場", [](const std::string&) {}},
        {"a name with a line break", home.root + "/two\nlines", [](const std::string&) {}},
        {"a record that does not list a file", home.root + "/recorded",
         [](const std::string& p) {
             fs::create_directories(p + "/share/corvane");
             // The record lists nothing but itself, so the file "extra" written next is unknown to
             // it and the folder has to be refused.
             std::ofstream(p + "/" + install_record::ManifestFile) << p + "/" + install_record::ManifestFile + "\n";
             std::ofstream(p + "/extra") << "x";
         }},
    };
    for (const auto& c : cases) {
        // Each case has its own folder below the root, so what one prepares does not affect the
        // answer to another.
        c.prepare(c.prefix);
        const auto refused = run_in(home, check, {"--check", c.prefix});
        EXPECT_EQ(refused.exit_code, 1) << c.what;
        // The folder is searched for with its exact bytes, so the name that is not UTF-8 and the
        // one with a line break have to appear in the message unchanged.
        EXPECT_NE(refused.err.find(c.prefix), std::string::npos) << c.what << ": " << refused.err;
    }
    {
        // This is the empty folder that was accepted above, so the missing write permission is the
        // only difference.
        testing_support::Unwritable locked(home.prefix);
        ASSERT_TRUE(locked.ok());
        const auto refused = run_in(home, check, {"--check", home.prefix});
        EXPECT_EQ(refused.exit_code, 1) << "an unwritable folder";
        EXPECT_NE(refused.err.find(home.prefix), std::string::npos) << refused.err;
    }
    // The installing step refuses a staged copy, and runs only from the install folder itself.
    EXPECT_EQ(run_in(home, "/usr/bin/env", {"DESTDIR=/tmp/stage", check, "--check", home.prefix}).exit_code, 1);
    EXPECT_EQ(run_in(home, check, {home.prefix}).exit_code, 1);
    // make_home left the home empty, so any file in it would come from one of the runs above.
    // Folders are not counted here.
    EXPECT_EQ(files_below(home.home), std::vector<std::string>{}) << "nothing written outside the folder";
}

// The user's own folders are refused as the install folder, whether it is, holds or lies inside
// one of them (an uninstall would remove them with the suite), and so are the system's folders.
// Each refusal names the folder and writes nothing anywhere.
TEST(InstallCheck, RefusesTheUsersAndTheSystemsFolders) {
    // Not const: the data folder is moved below before anything runs, and run_in passes the new
    // path on as XDG_DATA_HOME.
    Home home = install_test::make_home("users-folders");
    home.data = home.home + "/xdg/data"; // its parent is not the home folder itself
    const std::string check = CORVANE_BUILD_BIN_DIR "/corvane-install";
    // Given to each check in the table as STOCKDATAPATH. Its folder then counts as the database's
    // folder, and so does the corvane folder below the data folder.
    const std::string prices = home.home + "/prices/ledra72.dat"; // a database configured elsewhere
    fs::create_directories(home.data + "/corvane");
    fs::create_directories(home.config);
    fs::create_directories(home.home + "/.local/opt");
    fs::create_directories(home.home + "/prices");
    std::ofstream(prices) << "prices";
    // $HOME is written literally, as such a file has it. The case for this folder passes only if
    // the installer puts the home's path in its place.
    std::ofstream(home.config + "/user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/" << reinterpret_cast<const char*>(u8"デスクトップ") << "\"\n";

    struct Case {
        // Passed on as typed: the case with a closing slash expects a message that names the home
        // without it. The case for .local shows that the default data folder is protected even
        // while XDG_DATA_HOME points elsewhere.
        std::string prefix;
        // Looked for anywhere in the error output. The texts that begin with "lies inside" leave
        // out the refused folder's own name.
        std::string message; // empty: accepted
    } cases[] = {
        {home.home, home.home + " is the home folder"},
        {home.home + "/", home.home + " is the home folder"},
        {home.home + "/.local", home.home + "/.local holds the desktop's data folder " + home.home + "/.local/share"},
        {home.data, home.data + " is the desktop's data folder"},
        {home.home + "/xdg", home.home + "/xdg holds the desktop's data folder " + home.data},
        {home.data + "/corvane", home.data + "/corvane is the database's folder"},
        {home.data + "/corvane/opt", "lies inside the database's folder " + home.data + "/corvane"},
        {home.data + "/opt/corvane", "lies inside the desktop's data folder " + home.data},
        {home.config + "/corvane-suite", "lies inside the desktop's settings folder " + home.config},
        {home.home + "/prices", home.home + "/prices is the database's folder"},
        {home.home + "/prices/corvane", "lies inside the database's folder " + home.home + "/prices"},
        {"/", "/ is a system folder"},
        {"/usr", "/usr is a system folder"},
        {"/proc/x", "/proc/x lies inside the system folder /proc"},
        // Both desktop folders are the user's when user-dirs.dirs names another than ~/Desktop.
        {home.home + "/Desktop", home.home + "/Desktop is the desktop folder"},
        {home.home + reinterpret_cast<const char*>(u8"/デスクトップ"),
         home.home + reinterpret_cast<const char*>(u8"/デスクトップ is the desktop folder")},
        {home.home + "/.local/opt/corvane", ""},
    };
    // Taken once the home is fully prepared. Unlike files_below, a listing includes folders and
    // contents, so an empty folder left by a check or a changed file shows up too.
    const auto before = install_test::listing(home.root);
    for (const auto& c : cases) {
        // run_in has no parameter for further variables, so a second env, started inside the
        // first, sets this one for the check.
        const auto answer = run_in(home, "/usr/bin/env", {"STOCKDATAPATH=" + prices, check, "--check", c.prefix});
        if (c.message.empty()) {
            EXPECT_EQ(answer.exit_code, 0) << c.prefix << ": " << answer.err;
        } else {
            EXPECT_EQ(answer.exit_code, 1) << c.prefix;
            EXPECT_NE(answer.err.find(c.message), std::string::npos) << c.prefix << ": " << answer.err;
        }
        // Compared after each case so that the first failure names the folder that caused it; a
        // change that stays is then reported for the later cases as well.
        EXPECT_EQ(install_test::listing(home.root), before) << c.prefix;
    }
    // Without a home folder the desktop's folders are not known.
    const auto no_home = run_in(home, "/usr/bin/env", {"HOME=", check, "--check", home.home + "/.local/opt/corvane"});
    EXPECT_EQ(no_home.exit_code, 1);
    // HOME is set to an empty text here, not removed, and has to count as not set. The folder is
    // the one that the last case of the table accepts.
    EXPECT_NE(no_home.err.find("HOME is not set"), std::string::npos) << no_home.err;
    EXPECT_EQ(install_test::listing(home.root), before);
}

} // namespace
