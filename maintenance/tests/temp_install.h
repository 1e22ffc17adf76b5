#pragma once
// A temporary installation as the installer leaves it, for the uninstaller's tests: programs,
// modules, the machine hive with the record, the manifest; a user hive; XDG folders with the
// program group, its menu files, the MIME package and an autostart entry; a desktop folder; and a
// recording `regsvr` standing in for the real one.
#include <coruinst/uninstaller.h>
#include <engine/launcher_strings.h>
#include <engine/startup_entry.h>
#include <install_record/install_record.h>
#include <install_record/outside_record.h>

#include <platform/hive_file.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace coruinst_testing {

namespace fs = std::filesystem;
using coruinst::InstallRecord;
using coruinst::Places;
using testing_support::read_whole_file;

// Creates missing parent folders and replaces whatever the file held, so tests can also use it to
// alter a file that SetUp wrote.
inline void write_file(const std::string& path, const std::string& text, bool executable = false) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (executable) chmod(path.c_str(), 0755);
}

// exec goes in unchanged, so quoting is up to the caller: SetUp passes one quoted path followed by
// %f and one bare path, which covers both forms.
inline std::string desktop_entry(const std::string& exec) {
    return "[Desktop Entry]\nType=Application\nName=x\nExec=" + exec + "\n";
}

inline bool exists(const std::string& path) {
    // lstat looks at the link itself, so a link whose target is gone still counts as existing.
    // With stat, such a leftover would go unnoticed.
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Every path below `folder` with its content (links by their target), to see that nothing changed.
inline std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    // The walk does not descend into linked folders. The link test below has to come first,
    // because is_regular_file looks through a link at its target. Permissions and times are not
    // part of the snapshot.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string p = it->path().string();
        if (it->is_symlink())
            out[p] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            out[p] = read_whole_file(p);
        else
            out[p] = "<folder>";
    }
    return out;
}

struct Statuses : coruinst::Sink {
    std::vector<int> seen;
    std::vector<std::string> problems;   // what the install placed and the run left
    std::vector<std::string> kept_lines; // what stays on purpose
    void status(int s) override { seen.push_back(s); }
    void problem(const std::string& text) override { problems.push_back(text); }
    void kept(const std::string& text) override { kept_lines.push_back(text); }
    // Matches by substring, so asking for /a/b is also satisfied by a line about /a/b.txt; pass a
    // path that is specific enough.
    bool names(const std::string& path) const {
        for (const auto& p : problems)
            if (p.find(path) != std::string::npos) return true;
        return false;
    }
    bool keeps(const std::string& path) const {
        for (const auto& p : kept_lines)
            if (p.find(path) != std::string::npos) return true;
        return false;
    }
};

class TempInstall : public ::testing::Test {
public:
    void SetUp() override {
        // A writable array, because mkdtemp fills in the XXXXXX in place.
        char pattern[] = "/tmp/coruinst-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Resolves links in the path, as /tmp may itself be one, so that paths built from base are
        // already in the form that realpath gives.
        char real[PATH_MAX];
        ASSERT_NE(realpath(pattern, real), nullptr);
        base = real;
        root = base + "/root";
        // Each program and module simply holds its own name as content, which is enough for
        // presence and removal checks.
        for (const char* program : {"lumet", "CorMenu", "corspr", "CORUINST"})
            write_file(root + "/bin/" + program, program, true);
        for (const char* module : coruinst::kComponentModules)
            write_file(root + "/lib/" + module, module);
        write_file(root + "/lib/libLedra72.so", "library");
        write_file(root + "/share/corvane/icons/lumet.svg", "<svg/>");
        write_file(machine_hive(), "; corvane settings\n");
        // machine() opens the hive anew on each call, so every value has to be in the file by the
        // time its temporary object is gone. The hive lies below root, which puts it in the
        // manifest too.
        machine().set_string(install_record::SuiteKey, install_record::PathValue, root);
        machine().set_string(install_record::SuiteKey, install_record::IconFolderValue, "corvane");
        machine().set_string("Software\\Corvane\\Database", "Path", base + "/data/corvane/ledra72.dat");

        write_file(user_hive(), "; corvane settings\n");
        platform::HiveFile user(user_hive());
        // One key under Corvane, one belonging to something else, and two file type entries, so a
        // test can tell what a run clears from what it must leave.
        user.set_string("Software\\Corvane\\CorMenu", "WindowPos", "1,2,0,0");
        user.set_string("Software\\Other", "Kept", "yes");
        user.set_string("Software\\Classes\\.lqp", "", "ledger");
        user.set_string("Software\\Classes\\.lqg", "", "chart");

        write_file(group() + "/lumet.desktop", desktop_entry("\"" + root + "/bin/lumet\" %f"));
        write_file(group() + "/cormenu.desktop", desktop_entry(root + "/bin/CorMenu"));
        write_file(menu_file(), "<Menu/>");
        write_file(directory_file(), "[Desktop Entry]\nType=Directory\n");
        write_file(base + "/data/mime/packages/corvane-lumetra.xml", "<mime-info/>");
        write_file(autostart() + "/" + launcher::StartupEntry::file_name(), desktop_entry(root + "/bin/CorMenu"));
        write_file(base + "/data/corvane/ledra72.dat", "prices");

        // Must be set before set_regsvr_exits, which writes this path into the script.
        regsvr_log = base + "/regsvr.log";
        set_regsvr_exits({});
        using install_record::Placed;
        // The price database is the one entry marked Kept; the others are marked Made. It lies
        // outside root, at the path stored in the machine hive above.
        write_outside({{Placed::Made, group() + "/cormenu.desktop"},
                       {Placed::Made, group() + "/lumet.desktop"},
                       {Placed::Made, directory_file()},
                       {Placed::Made, menu_file()},
                       {Placed::Made, base + "/data/mime/packages/corvane-lumetra.xml"},
                       {Placed::Made, autostart() + "/" + launcher::StartupEntry::file_name()},
                       {Placed::Kept, base + "/data/corvane/ledra72.dat"}});
        write_made_folders({root});
        // Last, so that the two record files just written below root are listed as well.
        write_manifest();
    }

    // What the install placed outside root (written before the manifest, which lists it).
    void write_outside(const std::vector<install_record::OutsideEntry>& entries) {
        // A later call replaces the whole list. The manifest holds paths and no contents, so it
        // stays right without being rewritten.
        write_file(root + "/" + install_record::OutsideFile, install_record::format_outside(entries));
    }
    std::vector<install_record::OutsideEntry> outside() const {
        // value() throws if the file does not parse, which ends the test with an error instead of
        // an empty list.
        return install_record::parse_outside(read_whole_file(root + "/" + install_record::OutsideFile)).value();
    }
    // The folders the install made, as the installer records them (each must exist).
    void write_made_folders(const std::vector<std::string>& folders) {
        std::vector<install_record::MadeFolder> made;
        for (const std::string& folder : folders)
            made.push_back({folder, install_record::folder_identity(folder)});
        write_file(root + "/" + install_record::MadeFoldersFile, install_record::format_made_folders(made));
    }

    void TearDown() override { fs::remove_all(base); }

    std::string machine_hive() const { return root + "/etc/machine.reg"; }
    std::string user_hive() const { return base + "/config/corvane/user.reg"; }
    platform::HiveFile machine() const { return platform::HiveFile(machine_hive()); }
    std::string group() const { return base + "/data/applications/corvane"; }
    std::string menu_file() const { return base + "/config/menus/applications-merged/corvane.menu"; }
    std::string directory_file() const { return base + "/data/desktop-directories/corvane.directory"; }
    std::string autostart() const { return base + "/config/autostart"; }
    // SetUp puts nothing here; write_file creates the folder together with the first file a test
    // places in it.
    std::string desktop() const { return base + "/Desktop"; }

    // The manifest lists every file below root, itself included.
    void write_manifest() {
        const std::string manifest = root + "/" + install_record::ManifestFile;
        std::string text;
        // Created empty so that the walk below finds the manifest and lists it too. A test that
        // adds files below root and wants them listed must call write_manifest again.
        write_file(manifest, "");
        for (auto& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_directory()) text += entry.path().string() + "\n";
        write_file(manifest, text);
    }

    // The stand-in `regsvr` logs its arguments and exits as told per module name (else 0).
    void set_regsvr_exits(const std::map<std::string, int>& exits) {
        std::string script = "#!/bin/sh\necho \"$*\" >> '" + regsvr_log + "'\ncase \"$2\" in\n";
        for (const auto& [name, code] : exits)
            script += "  */" + name + ") exit " + std::to_string(code) + ";;\n";
        script += "esac\nexit 0\n";
        write_file(base + "/tools/regsvr", script, true);
    }

    Places places() const {
        // Every path handed over lies below base, so a run works on this installation and not on
        // the user's own folders.
        Places p;
        p.own_program = root + "/bin/CORUINST";
        p.root = root;
        p.machine_hive = machine_hive();
        p.user_hive = user_hive();
        p.home = base + "/home";
        p.data_home = base + "/data";
        p.config_home = base + "/config";
        p.autostart_folders = {autostart()};
        p.desktop_folder = desktop();
        p.regsvr = base + "/tools/regsvr";
        p.launcher_channel = launcher::kChannelName;
        p.refresh_caches = false;
        return p;
    }

    InstallRecord record() {
        auto check = coruinst::check_install(places());
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. A
        // refusal therefore fails the test, but the record is still returned.
        EXPECT_EQ(check.refusal, 0) << check.message;
        return check.record;
    }

    // Places and record are built anew for each run, so changes made after SetUp are taken into
    // account.
    int run(Statuses& sink) { return coruinst::run_uninstall(places(), record(), sink); }

    std::string base, root, regsvr_log;
};

} // namespace coruinst_testing
