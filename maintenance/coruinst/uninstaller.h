#pragma once
// The uninstaller's engine: the install record and its guards, closing the launcher, and the run
// that removes the installation step by step. It works on the places it is given (the installed
// tree, its hives, the XDG folders, the launcher's link name), so it runs as well on a test's
// temporary installation as on the user's.
#include <install_record/outside_record.h>
#include <platform/program_link.h>

#include <memory>
#include <string>
#include <vector>

namespace coruinst {

struct Places {
    std::string own_program;      // the uninstaller's file
    std::string root;             // the suite's root the uninstaller belongs to (the folder above bin/)
    std::string machine_hive;     // that root's machine hive
    std::string user_hive;
    std::string home;
    std::string data_home;        // ${XDG_DATA_HOME:-~/.local/share}
    std::string config_home;      // ${XDG_CONFIG_HOME:-~/.config}
    std::vector<std::string> autostart_folders;
    std::string desktop_folder;   // empty: none
    std::vector<std::string> databases; // database files beside the record's (STOCKDATAPATH)
    std::string regsvr;           // the program that (un)registers a component in a child process
    std::string launcher_channel; // the launcher's link name
    bool refresh_caches = true;   // run update-desktop-database and update-mime-database when present

    // The running uninstaller's places.
    static Places of_this_program();
};

// Where the run reports its progress.
class Sink {
public:
    virtual ~Sink() = default;
    // The run reached status 1 to 5, or ended with 6 (all removed) or 7 (some items left).
    virtual void status(int status) = 0;
    // Something the install placed that stays (it could not be removed, or was not the
    // install's to remove any more): a line naming it (code page 932).
    virtual void problem(const std::string& text) = 0;
    // Something that stays on purpose and is no failure: the user's data and files, a folder
    // that was there before the install. A line naming it (code page 932).
    virtual void kept(const std::string& text) = 0;
};

// Writes both kinds of lines to standard error; statuses go nowhere.
class StderrSink : public Sink {
public:
    void status(int) override {}
    void problem(const std::string& text) override;
    void kept(const std::string& text) override;
};

struct InstallRecord {
    std::string path;        // "Path": the install folder, a real path
    std::string icon_folder; // "IconFolder"; empty: no program group
    std::vector<std::string> manifest; // the files the install made, real paths inside `path`
    // What the install placed outside `path`, by absolute path, whatever the uninstaller's own
    // environment says; the user's data it names are kept.
    std::vector<install_record::OutsideEntry> outside;
    // The folders the install made, with their identities then; removed again when empty and
    // still the same folder. `path` itself goes only when it is among them.
    std::vector<install_record::MadeFolder> made_folders;
};

struct RecordCheck {
    int refusal = 0;     // 0, or the string number of the message (32018, 32019, 32021 to 32025)
    std::string message; // the message's text, with the paths it names
    InstallRecord record;
};

// Start: reads the record from the root's machine hive and applies the guards, changing nothing.
// "Path" must be the real path of the uninstaller's own root (else the install was moved: 32021,
// naming the repair), and hold the install's manifest. Neither "Path" nor a file of the manifest
// may be, hold or lie in one of the user's folders (the home folder, the desktop's folders, the
// database's folder: 32022), and no file of the manifest may be reached through a link the
// manifest does not list (32023). What the record names outside "Path" must have the form of
// what an install places there, keep clear of the user's data (32022) and be reached through no
// link (32023); a record of them that cannot be read is 32024. Every folder the record says the
// install made must carry the identity the installer wrote (32025). Started from "Path" itself
// the answer is 32018. A record from before the outside files were listed is read as naming
// those of the desktop's folders the environment gives.
RecordCheck check_install(const Places& places);

struct LauncherWait {
    int request_ms = 5000; // for the launcher's answer
    int close_ms = 20000;  // for a closing launcher to be gone
};

// Asks a running launcher to close and keeps it closed: the returned lock is the launcher's own
// single-instance lock, so a launcher started while the uninstaller runs ends at once. Without a
// launcher the lock is taken straight away. Nothing (after message 61228) when the launcher
// refuses (and is asked to come to the front), does not answer, or does not go in time.
std::unique_ptr<platform::InstanceLock> close_launcher(const std::string& channel, const LauncherWait& wait = {});

// Runs `regsvr [-u] path` as a child, so that whatever the module does while it loads cannot end
// the uninstaller. 0 done, -1 no such file, -2 it cannot be loaded, -3 it has no entry point,
// -4 the entry point failed, -5 anything else (the child could not run, a signal ended it, it
// hung).
int UnregisterComponent(const std::string& regsvr, const std::string& path, bool register_flag);

// The run, statuses 1 to 5 in order, every step even when an earlier one failed; returns 6, or 7
// when any item was left.
int run_uninstall(const Places& places, const InstallRecord& record, Sink& sink);

// The program's exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitItemsLeft = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitCancelled = 3;

// Reference counts of shared files in the machine hive, one 32-bit value per file named by its
// real path.
inline constexpr const char* kSharedFilesKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// The fixed component modules in their listing order (they are unregistered last first).
inline constexpr const char* kComponentModules[] = {"CorMoji.so", "KZCalendar.so", "qterra.so"};

} // namespace coruinst
