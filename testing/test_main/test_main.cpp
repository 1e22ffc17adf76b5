// Every test program's main. CTest starts a test program through run-isolated.sh, which gives it
// settings, temporary, runtime and home folders of its own (and its database copy and X server)
// and removes them afterwards. A program started by hand, without CORVANE_SETTINGS_DIR, would
// otherwise write into the user's own settings (window placements, "LastSelection", keys named
// after test cases): it starts itself again through the same script with the options its build
// gave it, after making its database fixture when no test run has made it yet. To run one in
// place (under a debugger), give it a settings folder of its own in CORVANE_SETTINGS_DIR.
#include <testing/test_world.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<char*> argument_list(const char* const* list) {
    std::vector<char*> args;
    for (; *list; ++list)
        args.push_back(const_cast<char*>(*list));
    return args;
}

bool exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// Runs a command and waits for it; true when it exits with 0.
bool run(std::vector<char*> args) {
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::execv(args[0], args.data());
        std::perror(args[0]);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes the database fixture once, whichever test programs started by hand side by side want it.
bool make_fixture(const testing_support::TestWorld& world) {
    if (!*world.fixture_file || exists(world.fixture_file)) return true;
    const std::string lock_path = std::string(world.fixture_file) + ".lock";
    const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        std::perror(lock_path.c_str());
        return false;
    }
    const bool made = exists(world.fixture_file) || run(argument_list(world.fixture_make));
    ::close(lock);
    return made;
}

int run_isolated(int argc, char** argv) {
    const testing_support::TestWorld& world = testing_support::test_world;
    for (const char* const* variable = world.environment; *variable; ++variable) {
        const std::string text = *variable;
        const std::string::size_type equals = text.find('=');
        ::setenv(text.substr(0, equals).c_str(), text.substr(equals + 1).c_str(), 0);
    }
    if (!make_fixture(world)) {
        std::fprintf(stderr, "%s: the test database %s could not be made\n", argv[0], world.fixture_file);
        return 1;
    }
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::perror("/proc/self/exe");
        return 1;
    }
    self[length] = '\0';
    std::vector<char*> args = argument_list(world.isolation);
    args.push_back(const_cast<char*>("--"));
    args.push_back(self);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    std::perror(args[0]);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* settings = std::getenv("CORVANE_SETTINGS_DIR");
    if (!settings || !*settings) return run_isolated(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
