/*
 * Checks named shared memory between real processes and within one. Each test works in its own
 * runtime folder, which forked children inherit through the environment, so parent and child
 * resolve a name to the same file. A child reports over a pipe once its mapping is set up; the
 * parent waits for that byte, checks its own side, then reaps the child. An atomic integer at the
 * start of the mapping carries the marks that show whether two mappings share memory or a new one
 * starts at zero.
 */
#include <platform/shared_memory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SharedMemory;

// A private runtime folder for each test, so names never meet another test's.
class SharedMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in place, so dir_ is
        // copied only afterwards.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/shm.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // An XDG_RUNTIME_DIR that was set but empty also ends up unset here.
        if (old_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string dir_;
    std::string old_;
};

// Needs a mapping that is open and at least four bytes long. It returns a reference into the
// mapping, not a copy, so it must not outlive the mapping.
std::atomic<std::int32_t>& progress(const SharedMemory& memory) {
    return *static_cast<std::atomic<std::int32_t>*>(memory.data());
}

// Runs `body` in a child process; the parent reads one byte from the child when it is ready.
struct Child {
    pid_t pid = -1;
    int ready = -1;
};

// _exit ends the child without running the test program's exit handlers or flushing its copied
// output buffers. The parent closes its write end, so a child that dies early gives end of file
// instead of a hang.
template <typename Body> Child start_child(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        _exit(body(fds[1]));
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// False at end of file, when the child ended without reporting.
bool wait_ready(const Child& child) {
    char c;
    return read(child.ready, &c, 1) == 1;
}

// Returns the raw waitpid status, to be read with WIFEXITED and the like. With signal 0 the child
// must end by itself.
int finish(Child& child, int signal = 0) {
    if (signal) kill(child.pid, signal);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.ready);
    return status;
}

TEST_F(SharedMemoryTest, CreatedMemoryIsSeenByAnotherProcess) {
    SharedMemory creator;
    ASSERT_TRUE(creator.create("Progress", 64));
    EXPECT_FALSE(creator.already_existed());
    EXPECT_EQ(creator.size(), 64u);
    progress(creator) = 17;

    // Exit code 1 means the mapping was not as expected, 2 that the report failed.
    Child child = start_child([](int ready) {
        SharedMemory reader;
        if (!reader.open("Progress") || reader.size() != 64 || progress(reader) != 17) return 1;
        progress(reader) = 42;
        return write(ready, "r", 1) == 1 ? 0 : 2;
    });
    ASSERT_TRUE(wait_ready(child));
    int status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(progress(creator), 42);

    struct stat st {};
    ASSERT_EQ(stat(SharedMemory::file_for("Progress").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Searching backwards from position 0 can match only there, so this tests the prefix.
    EXPECT_EQ(SharedMemory::file_for("Progress").rfind(dir_ + "/corvane/", 0), 0u);
}

TEST_F(SharedMemoryTest, SecondCreatorJoinsALiveMapping) {
    Child child = start_child([](int ready) {
        SharedMemory first;
        if (!first.create("Join", 16) || first.already_existed()) return 1;
        // Stored before the report, so the parent cannot look too early.
        progress(first) = 5;
        if (write(ready, "r", 1) != 1) return 2;
        pause(); // hold it until killed
        return 0;
    });
    ASSERT_TRUE(wait_ready(child));
    SharedMemory second;
    ASSERT_TRUE(second.create("Join", 32)); // a larger size grows the file
    EXPECT_TRUE(second.already_existed());
    EXPECT_EQ(progress(second), 5);
    EXPECT_EQ(second.size(), 32u);
    finish(child, SIGTERM);
}

TEST_F(SharedMemoryTest, KilledCreatorLeavesNothingAlive) {
    Child child = start_child([](int ready) {
        SharedMemory memory;
        if (!memory.create("Stale", 8)) return 1;
        progress(memory) = 99;
        if (write(ready, "r", 1) != 1) return 2;
        pause();
        return 0;
    });
    ASSERT_TRUE(wait_ready(child));
    // SIGKILL lets no destructor run, and finish reaps the child before the name is tried again.
    finish(child, SIGKILL);

    // The file is still there, but no holder: nothing to open, and a creator starts afresh.
    struct stat st {};
    ASSERT_EQ(stat(SharedMemory::file_for("Stale").c_str(), &st), 0);
    SharedMemory reader;
    EXPECT_FALSE(reader.open("Stale"));
    SharedMemory creator;
    ASSERT_TRUE(creator.create("Stale", 8));
    EXPECT_FALSE(creator.already_existed());
    EXPECT_EQ(progress(creator), 0);
    // Once a holder is alive again, the name opens.
    SharedMemory again;
    EXPECT_TRUE(again.open("Stale"));
}

TEST_F(SharedMemoryTest, AwkwardNamesGetDistinctFiles) {
    // 7 + 293 = 300 bytes, beyond the 255 allowed below. The variant with "y" differs only in its
    // last byte, so plain truncation would make the two collide.
    const std::string long_name = "Search/" + std::string(293, 'x');
    ASSERT_EQ(long_name.size(), 300u);
    const std::string names[] = {long_name, long_name + "y", "a/b", "a_b", "a\\b", "..", "検索進捗", "", "x"};
    // Keeps every mapping held until the second loop, as a name without a holder does not open.
    std::vector<SharedMemory> held;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SharedMemory memory;
        ASSERT_TRUE(memory.create(names[i], 8)) << names[i];
        EXPECT_FALSE(memory.already_existed()) << names[i]; // no two names share a file
        const std::string file = SharedMemory::file_for(names[i]);
        EXPECT_EQ(file.rfind(dir_ + "/corvane/", 0), 0u) << file; // no '/' escaped into a path
        EXPECT_LE(file.size() - file.rfind('/') - 1, 255u);
        // The index marks the mapping: "a/b" must read back 2 and "a_b" 3.
        progress(memory) = static_cast<std::int32_t>(i);
        held.push_back(std::move(memory));
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SharedMemory memory;
        ASSERT_TRUE(memory.open(names[i])) << names[i];
        EXPECT_EQ(progress(memory), static_cast<std::int32_t>(i)) << names[i];
    }
}

TEST_F(SharedMemoryTest, OpenNeedsALiveHolderAndRemoveEndsTheName) {
    SharedMemory reader;
    EXPECT_FALSE(reader.open("Nothing"));
    SharedMemory none;
    EXPECT_FALSE(none.create("Zero", 0));

    SharedMemory creator;
    ASSERT_TRUE(creator.create("Removed", 8));
    ASSERT_TRUE(reader.open("Removed"));
    progress(creator) = 3;
    EXPECT_TRUE(creator.remove());
    EXPECT_EQ(progress(reader), 3); // holders keep their view
    SharedMemory late;
    EXPECT_FALSE(late.open("Removed"));

    // Closing the last holder lets the next creator start afresh.
    creator.close();
    reader.close();
    ASSERT_TRUE(creator.create("Removed", 8));
    EXPECT_FALSE(creator.already_existed());
    EXPECT_EQ(progress(creator), 0);
}

} // namespace
