/*
 * Opens program links under a name and window titles, finds them again as another program would,
 * and sends them requests. The path is ProgramLink::open, then a lookup by name or title that
 * yields a peer, then send_request or post_request to that peer, whose handler makes the answer
 * directly or through an executor the test passes in. Links live in the test's own process, except
 * where a program must be killed or asked to quit: start_stub runs a separate one for that.
 * Handlers and executors capture test locals by reference, so those locals are declared before the
 * link and outlive it.
 */
#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <thread>

namespace {

using namespace platform;

// Mixes number, kind and text into the answer, so a field lost on the way there or back changes
// the result. For kind Message, whose value is 3, number 1 gives 1 * 2 + 3 = 5.
LinkAnswer echo(const LinkRequest& r) {
    return {r.number * 2 + static_cast<int>(r.kind), "re:" + r.text};
}

// Starts the stub window program and waits until its registration is visible.
std::optional<Process> start_stub(std::vector<std::string> args, const std::string& title) {
    // The program's own name goes in front of the caller's arguments, so callers pass options
    // only.
    args.insert(args.begin(), "corvane-stub-window");
    auto p = Process::start(paths::join(paths::suite_bin_dir(), "corvane-stub-window"), args);
    // Polls up to 1000 times with 5 ms pauses, about five seconds, because the child registers
    // itself some time after it starts. A failed start skips the loop.
    for (int i = 0; p && i < 1000 && !find_program_by_title(title, false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Returned even if the title never appeared. The caller's own lookup shows that case.
    return p;
}

// Covers the whole round trip: register, look up, ask, answer, unregister.
TEST(ProgramLink, FindsByNameAndTitleAndAnswersRequests) {
    auto link = ProgramLink::open("Corvane-Test_", {"最初の窓", "TW波動法"}, echo);
    ASSERT_TRUE(link);
    auto by_name = find_program_by_name("Corvane-Test_");
    ASSERT_TRUE(by_name);
    // The link was opened by this very process, so the peer found must carry its pid.
    EXPECT_EQ(by_name->pid, ::getpid());
    EXPECT_EQ(by_name->titles, (std::vector<std::string>{"最初の窓", "TW波動法"}));

    // The rows hold views of their texts: building the table allocates nothing.
    const std::string long_text(5000, 'x');
    // Must be a named string that outlives the table, since the last row keeps only a view of it.
    const std::string long_answer = "re:" + long_text;
    struct Case {
        LinkRequestKind kind;
        std::int64_t number;
        std::string_view text;
        std::int64_t value;
        std::string_view answer;
    } cases[] = {{LinkRequestKind::Message, 1, "", 5, "re:"},
                 {LinkRequestKind::Message, -7, "a\nb", -11, "re:a\nb"},
                 {LinkRequestKind::Raise, 0, "", 1, "re:"},
                 {LinkRequestKind::Quit, 0, long_text, 2, long_answer}};
    // The rows cover a negative number (-7 * 2 + 3 = -11), a line break inside the text, empty
    // text and a 5000-byte text, which has to arrive whole in both directions.
    for (const auto& c : cases) {
        auto answer = send_request(*by_name, {c.kind, c.number, std::string(c.text)});
        ASSERT_TRUE(answer) << c.number;
        EXPECT_EQ(answer->value, c.value);
        EXPECT_EQ(answer->text, c.answer);
    }
    // by_name keeps the details of the closed link, so the request below goes to an address that
    // was valid a moment ago. It has to fail and not hang.
    link.reset();
    EXPECT_FALSE(find_program_by_name("Corvane-Test_")) << "unregistered on destruction";
    EXPECT_FALSE(send_request(*by_name, {})) << "a closed link does not answer";
}

// With prefix false the whole title must equal the query. With prefix true the title must begin
// with it, and case and leading blanks count.
TEST(ProgramLink, TitlePrefixRule) {
    // A decoy that stays registered throughout: one title has the query in its middle, the other
    // is shorter than the query. Neither may match in either mode.
    auto link = ProgramLink::open("", {"xTW波動法", "TW波動"}, echo);
    ASSERT_TRUE(link);
    struct Case {
        std::vector<std::string> titles;
        const char* query;
        bool prefix;
        bool found;
    } cases[] = {
        {{"TW波動法"}, "TW波動法", false, true},         {{"TW波動法 - 7203"}, "TW波動法", true, true},
        {{"TW波動法 - 7203"}, "TW波動法", false, false}, {{" TW波動法"}, "TW波動法", true, false},
        {{"Lumetra - 日経平均"}, "Lumetra", true, true}, {{"lumetra"}, "Lumetra", true, false},
    };
    // Opened without titles. Each row then replaces the full list through set_titles, so titles of
    // earlier rows must not be found any more.
    auto other = ProgramLink::open("", {}, echo);
    ASSERT_TRUE(other);
    for (const auto& c : cases) {
        ASSERT_TRUE(other->set_titles(c.titles));
        auto peer = find_program_by_title(c.query, c.prefix);
        // Comparing the titles tells the program under test from the decoy: a hit on the decoy
        // counts as not found.
        EXPECT_EQ(peer && peer->titles == c.titles, c.found) << c.titles[0] << " / " << c.query;
    }
}

TEST(ProgramLink, RequestTimesOutWhenTheProgramDoesNotAnswer) {
    // An executor that never runs the job: the program's UI thread is stuck.
    std::vector<std::function<void()>> stuck;
    // The job is kept but not run, so the request arrives and no answer is ever made.
    auto link = ProgramLink::open("Corvane-Stuck_", {}, echo, [&](std::function<void()> job) { stuck.push_back(job); });
    ASSERT_TRUE(link);
    auto peer = find_program_by_name("Corvane-Stuck_");
    ASSERT_TRUE(peer);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(send_request(*peer, {LinkRequestKind::Message, 1, ""}, 200));
    // The lower bound shows that the call failed by waiting out its 200 ms and not through an
    // early error.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    // The link goes first, so the kept jobs are destroyed when their link no longer exists.
    link.reset();
    stuck.clear(); // late answers go to a closed connection without harm
}

TEST(ProgramLink, SilentPeersDoNotHoldBackRequestsAndPostedRequestsDoNotWait) {
    // Guards seen, which the handler fills while the test's thread polls it.
    std::mutex mutex;
    std::vector<std::int64_t> seen;
    // The UI thread answers nothing, but the requests reach it.
    auto link = ProgramLink::open("Corvane-Busy_", {}, echo, [&](std::function<void()>) {});
    // No executor is given here, so the handler's lock is what makes it independent of the thread
    // it is called on.
    auto answering = ProgramLink::open("Corvane-Answering_", {}, [&](const LinkRequest& r) {
        std::lock_guard lock(mutex);
        seen.push_back(r.number);
        return LinkAnswer{r.number, {}};
    });
    ASSERT_TRUE(link && answering);
    auto busy = find_program_by_name("Corvane-Busy_");
    auto peer = find_program_by_name("Corvane-Answering_");
    ASSERT_TRUE(busy && peer);

    // Peers that connect and say nothing.
    std::vector<int> silent;
    // Plain sockets connected straight to the peer's address. No byte is sent, so a listener that
    // read one connection to its end before taking the next would be stuck on the first.
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // snprintf cuts an overlong path to the size of sun_path and keeps the terminating zero.
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", peer->socket.c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        silent.push_back(fd);
    }
    auto start = std::chrono::steady_clock::now();
    auto answer = send_request(*peer, {LinkRequestKind::Message, 7, ""}, 5000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value, 7);
    // The limit lies well under the 5000 ms the request itself may take, so an answer that came
    // late because of the silent peers fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "not behind the silent peers";

    start = std::chrono::steady_clock::now();
    // The busy link drops its jobs, so no answer can come. Success means the request was handed
    // over.
    EXPECT_TRUE(post_request(*busy, {LinkRequestKind::Message, 3, ""}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << "posting does not wait";
    EXPECT_TRUE(post_request(*peer, {LinkRequestKind::Message, 9, ""}));
    // Waits up to about five seconds for the posted 9, since post_request may return before the
    // handler has run. The lock is released before each sleep, or the handler could not get in.
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard lock(mutex);
            if (seen.size() == 2) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(mutex);
    // The order is fixed: 7 was already answered before 9 was posted.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{7, 9}));
    for (int fd : silent)
        ::close(fd);
}

TEST(ProgramLink, JobsLeftQueuedWhenTheLinkClosesDoNotRunTheHandler) {
    // A window answers on its UI thread; a request queued there when the window closes must
    // not reach the window's handler afterwards.
    std::vector<std::function<void()>> queued;
    int handled = 0;
    auto link = ProgramLink::open(
        "Corvane-Closing_", {},
        [&](const LinkRequest&) {
            ++handled;
            return LinkAnswer{};
        },
        [&](std::function<void()> job) { queued.push_back(job); });
    ASSERT_TRUE(link);
    auto peer = find_program_by_name("Corvane-Closing_");
    ASSERT_TRUE(peer);
    // Times out because the job is only queued. That leaves exactly one job behind for the steps
    // below.
    EXPECT_FALSE(send_request(*peer, {LinkRequestKind::Message, 2, ""}, 200));
    link.reset(); // the listener has ended: the queue is ours to read
    ASSERT_EQ(queued.size(), 1u);
    // Running the job late must find the link closed and skip the handler, so handled stays 0.
    for (auto& job : queued)
        job();
    EXPECT_EQ(handled, 0);
}

// Needs a real process, since a killed one gets no chance to unregister itself.
TEST(ProgramLink, KilledProgramsAreIgnoredAndSwept) {
    auto stub = start_stub({"--title", "殺される窓", "--name", "Corvane-Victim_"}, "殺される窓");
    ASSERT_TRUE(stub);
    auto peer = find_program_by_name("Corvane-Victim_");
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->pid, stub->pid());
    ASSERT_TRUE(stub->kill());
    // The end must be awaited before looking again, because the lock is released only when the
    // process is gone.
    ASSERT_EQ(stub->wait_for(10000), WaitResult::Ended);
    // Its files are still there, but nobody holds the lock any more.
    EXPECT_FALSE(find_program_by_name("Corvane-Victim_"));
    EXPECT_FALSE(find_program_by_title("殺される窓", false));
    // Taking over the dead program's name and title must work in spite of the files it left.
    auto link = ProgramLink::open("Corvane-Victim_", {"殺される窓"}, echo);
    ASSERT_TRUE(link);
    auto now = find_program_by_name("Corvane-Victim_");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->pid, ::getpid());
    // Exactly one entry: the dead program is not listed next to the new one.
    EXPECT_EQ(list_programs().size(), 1u);
}

TEST(ProgramLink, QuitIsHonouredOrIgnoredByThePeer) {
    auto honours = start_stub({"--title", "素直"}, "素直");
    auto ignores = start_stub({"--title", "頑固", "--ignore-quit"}, "頑固");
    ASSERT_TRUE(honours && ignores);
    // True for both stubs: the result says that the request was taken, not that the program ends.
    EXPECT_TRUE(ask_to_quit(*find_program_by_title("素直", false)));
    EXPECT_TRUE(ask_to_quit(*find_program_by_title("頑固", false)));
    EXPECT_EQ(honours->wait_for(10000), WaitResult::Ended);
    EXPECT_EQ(honours->exit_code(), 0);
    // Still running after 100 ms, so it is killed below to leave no process behind.
    EXPECT_EQ(ignores->wait_for(100), WaitResult::TimedOut);
    ignores->kill();
}

TEST(ProgramLink, LongRuntimeFolderStillLinks) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    std::string previous = saved ? saved : "";
    // The two folder names and their slashes add 122 characters to the temporary folder, more than
    // the 108 bytes Linux gives a socket path.
    std::string deep = paths::temp_dir() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    ASSERT_EQ(std::system(("mkdir -p -m 0700 " + deep).c_str()), 0);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    {
        // The inner block closes the link while the variable still names the deep folder, before
        // the old value is put back.
        auto link = ProgramLink::open("Corvane-Deep_", {}, echo);
        ASSERT_TRUE(link);
        // The socket is then named by a text starting with '@' and not by a path in that folder.
        EXPECT_EQ(link->self().socket.front(), '@');
        auto peer = find_program_by_name("Corvane-Deep_");
        ASSERT_TRUE(peer);
        auto answer = send_request(*peer, {LinkRequestKind::Message, 4, ""});
        ASSERT_TRUE(answer);
        // 4 * 2 + 3 for a Message.
        EXPECT_EQ(answer->value, 11);
    }
    ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
}

TEST(InstanceLock, OnlyOneHolderAtATime) {
    auto first = InstanceLock::acquire("Corvane-CorMenu_");
    ASSERT_TRUE(first);
    // Refused even though the holder is this same process.
    EXPECT_FALSE(InstanceLock::acquire("Corvane-CorMenu_"));
    // The lock returned here is a temporary and is given up at the end of the statement.
    EXPECT_TRUE(InstanceLock::acquire("相場/other")) << "names are escaped into one file name";
    first.reset();
    EXPECT_TRUE(InstanceLock::acquire("Corvane-CorMenu_"));
}

} // namespace
