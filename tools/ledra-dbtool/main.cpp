// ledra-dbtool: empty, test and demo databases, and a look inside them.
#include "empty_database.h"
#include "sample_documents.h"

#include <platform/paths.h>
#include <platform/settings_store.h>
#include <platform/standard_descriptors.h>
#include <platform/text_encoding.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Turns the first argument into one of a few commands and the process's exit code. Making an empty
// file, writing samples and reading or setting the configured path are done in this process; show,
// build and demo pass through a module loaded at run time, which learns the database from
// environment variables set just before loading. For build and demo the module works on a new
// empty file that gets its real name only after exit code 0. A wrong command line gives 2, this
// program's own failures give 1, and the module's code is passed on.
const char DatabaseKey[] = "Software\\Corvane\\Database";

// Goes to standard output when asked for and to standard error after a wrong command line, so a
// script reading the output never takes it for a result.
const char Usage[] =
    R"(usage: ledra-dbtool COMMAND ...

  mkdb PATH                 write an empty database (never over an existing file)
  show PATH [-n COUNT]      the calendar's span and the instrument list (its first COUNT)
  show PATH calendar        every trading day: position and date
  show PATH prices CODE[.m] [DELIVERY [STRIKE]] [-n DAYS]
                            one instrument's daily prices (the last DAYS positions)
                            DELIVERY yy/mm or yy/mm/dd, 0 for none; STRIKE negative
                            for a call, positive for a put, 0 for none
  build DESCRIPTION PATH    build a new database from a text description (below)
  demo PATH                 build the demo database (about 8 years, generated prices) and
                            the sample chart of the index and the sample name group beside it
  samples FOLDER            write the sample chart and name group into FOLDER (never over
                            an existing file)
  where                     print the machine setting "Path" of the database (exit 1 when unset)
  configure PATH            set that setting to PATH (made absolute)
  help                      this text

show, build and demo load the library against PATH with an empty private settings folder.
build and demo make PATH and refuse an existing file.

Description (one item per line; '#' starts a comment; blank lines ignored):
  day DATE...               trading days, in increasing order (yyyy-mm-dd or yy/mm/dd)
  days FROM TO              every weekday from FROM to TO
  name CODE TEXT...         the instrument name of a code (code page 932)
  instrument ID CODE[.m] DELIVERY STRIKE FIRST LAST [UNIT]
                            an index record; ID names it in later lines; DELIVERY, LAST
                            0 for none; STRIKE negative call, positive put, 0 none;
                            FIRST and LAST are dates (FIRST a trading day); UNIT default 1
  price ID DATE OPEN HIGH LOW CLOSE VOLUME [OI [EXR]]
                            one traded day (prices as decimal numbers)
  notrade ID DATE [EXR]     a day the instrument did not trade
  norecord ID DATE          a day without a record (the record stays blank)
  drop ID                   remove the instrument, its prices and (when unused) its name
  rename CODE NEWCODE [TEXT...]
                            change a code and/or name
)";

// The code 2 lets a script tell a wrong command line from a command that ran and failed with 1.
int usage_error()
{
    std::cerr << Usage;
    return 2;
}

// Works on the text of the path alone: from /data, "../x/./a.dat" becomes "/x/a.dat" whether or
// not it exists, and symbolic links are not resolved. build_new relies on the result having a
// parent folder, which a bare "a.dat" has not.
std::string absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// Loads the commands module (and with it the library) against the given database.
int run_with_library(const std::string& database, int argc, char** argv)
{
    std::string settings = platform::paths::join(platform::paths::temp_dir(), "dbtool-settings.XXXXXX");
    // mkdtemp overwrites the six X's in place, so it needs a writable copy that ends in a zero
    // byte.
    std::vector<char> pattern(settings.begin(), settings.end());
    pattern.push_back(0);
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "ledra-dbtool: cannot make a private settings folder" << std::endl;
        return 1;
    }
    // From here on the string holds the name of the folder really made, which is also what the
    // clean-up below removes.
    settings = pattern.data();
    // A machine setting "Path" would win over STOCKDATAPATH: the library sees no settings at all.
    ::setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
    ::setenv("STOCKDATAPATH", database.c_str(), 1);
    // Found from the program's own folder, so the tool can be started from any current directory.
    // The two variables are set before loading, so that even start-up code in the module finds
    // them.
    std::string module = platform::paths::join(platform::paths::program_dir(), "../lib/libledra_dbtool_commands.so");
    // RTLD_NOW resolves the module's functions here, so a missing one is reported as a load error
    // and not in the middle of a command that is already writing.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Stays 1 unless the entry function is found and run; both error branches below depend on it.
    int code = 1;
    if (!handle) {
        std::cerr << "ledra-dbtool: " << ::dlerror() << std::endl;
    } else if (auto run = reinterpret_cast<int (*)(int, char**)>(::dlsym(handle, "ledra_dbtool_run"))) {
        // The arguments begin with the command word: main drops the program name, so argv[0] is
        // "show", "build" or "demo" here.
        code = run(argc, argv);
    } else {
        std::cerr << "ledra-dbtool: " << module << ": no command entry" << std::endl;
    }
    // With an error code given, a folder that cannot be removed raises no exception, and the
    // command's own result still stands.
    std::error_code ec;
    std::filesystem::remove_all(settings, ec);
    return code;
}

// Builds a new database under a temporary name in the target's folder and gives it the
// target's name only when complete, so an interrupted run never leaves a database to adopt.
int build_new(const std::string& database, int argc, char** argv)
{
    // lstat does not follow links, so a symbolic link to nowhere also counts as an existing file.
    // This early look spares a long build; the rename below decides.
    struct stat st {};
    if (::lstat(database.c_str(), &st) == 0) {
        std::cerr << "ledra-dbtool: " << database << ": " << std::strerror(EEXIST) << std::endl;
        return 1;
    }
    // The process number, as in "demo.dat.partial-4711", keeps two runs at once apart and a killed
    // run's leftover out of the way. Staying in the target's folder keeps the rename within one
    // file system, where it is a single step.
    std::string partial = database + ".partial-" + std::to_string(::getpid());
    // The library opens an existing file only: the new database starts empty.
    std::string error = dbtool::make_empty_database(partial);
    // No clean-up is needed here: make_empty_database removes its own file when a write fails.
    if (!error.empty()) {
        std::cerr << "ledra-dbtool: " << error << std::endl;
        return 1;
    }
    // argv still names the final path; the partial name reaches the library only through
    // STOCKDATAPATH.
    int code = run_with_library(partial, argc, argv);
    // RENAME_NOREPLACE joins the check and the rename in one step: a file that appeared under the
    // target name during the build makes this fail and is kept. After a failed command the rename
    // is not tried.
    if (code == 0 && ::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, database.c_str(), RENAME_NOREPLACE) != 0) {
        std::cerr << "ledra-dbtool: " << database << ": " << std::strerror(errno) << std::endl;
        code = 1;
    }
    // Reached by a failed command and by a failed rename alike. The results of the unlinks are
    // ignored, as there may be no journal to remove.
    if (code != 0) {
        ::unlink(partial.c_str());
        ::unlink((partial + "-journal").c_str());
        return code;
    }
    // The new name must be on disk as well as the data the library synced.
    std::string folder = std::filesystem::path(database).parent_path().string();
    // A rename changes the folder, so it is the folder that is synced. If it cannot be opened the
    // run still succeeds, since the database already has its name.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    platform::ensure_standard_descriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error();
    // A reference into args, valid because args is not empty and is not changed afterwards.
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        std::cout << Usage;
        return 0;
    }
    if (command == "mkdb") {
        if (args.size() != 2) return usage_error();
        std::string error = dbtool::make_empty_database(args[1]);
        if (!error.empty()) {
            std::cerr << "ledra-dbtool: " << error << std::endl;
            return 1;
        }
        return 0;
    }
    if (command == "samples") {
        if (args.size() != 2) return usage_error();
        std::string error = dbtool::write_sample_documents(args[1]);
        if (!error.empty()) {
            std::cerr << "ledra-dbtool: " << error << std::endl;
            return 1;
        }
        return 0;
    }
    if (command == "where") {
        if (args.size() != 1) return usage_error();
        auto path = platform::settings::get_string(platform::Hive::Machine, DatabaseKey, "Path");
        // Ends without any message, so a script can test the exit code alone.
        if (!path) return 1;
        platform::text::write_console(1, *path + "\n");
        return 0;
    }
    if (command == "configure") {
        if (args.size() != 2) return usage_error();
        // Stored as an absolute path, because later readers may start in another directory. The
        // file need not exist yet: nothing here looks for it.
        if (!platform::settings::set_string(platform::Hive::Machine, DatabaseKey, "Path", absolute(args[1]))) {
            std::cerr << "ledra-dbtool: cannot write " << platform::settings::hive_file(platform::Hive::Machine)
                      << std::endl;
            return 1;
        }
        return 0;
    }
    if (command == "show" || command == "build" || command == "demo") {
        // build takes the description first, so its database is args[2]; for show and demo it is
        // args[1]. Only the presence of that argument is checked here, and what follows it is left
        // to the module.
        std::size_t at = command == "build" ? 2 : 1;
        if (args.size() <= at) return usage_error();
        std::string database = absolute(args[at]);
        if (command == "show") {
            // Checked before the module is loaded, so a mistyped path gets a plain message at
            // once.
            if (!std::filesystem::exists(database)) {
                std::cerr << "ledra-dbtool: " << database << ": no such file" << std::endl;
                return 1;
            }
            return run_with_library(database, argc - 1, argv + 1);
        }
        return build_new(database, argc - 1, argv + 1);
    }
    return usage_error();
}
