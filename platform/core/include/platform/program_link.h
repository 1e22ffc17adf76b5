#pragma once
// Program links: how the suite's programs find and talk to each other. Each window program
// registers its top-level window titles (and, for a channel, a name) with its process id and
// a Unix socket in the private runtime folder. Another program finds a registration by name
// or by title (exact or as a prefix), asks it to raise its visible windows, sends it a
// numbered request and reads the answer, or asks it to quit.
//
// A registration is live while its process holds a kernel lock (flock) on its lock file;
// process ids alone are never trusted (they are reused). Stale registrations are ignored and
// swept. Both ends check that the peer runs under the same user id. All texts are CP932.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// OpenFile: a second start of a program hands its file (an absolute path, empty: none) to the
// first; the text carries the whole path.
enum class LinkRequestKind : int { Raise = 1, Quit = 2, Message = 3, OpenFile = 4 };

struct LinkRequest {
    LinkRequestKind kind = LinkRequestKind::Message;
    std::int64_t number = 0; // Message: the request's number (the launcher's lParam)
    std::string text;        // optional payload (a file to open, a test probe)
};

struct LinkAnswer {
    std::int64_t value = 0;
    std::string text;
};

struct LinkPeer {
    pid_t pid = 0;
    std::string name;
    std::vector<std::string> titles;
    std::string socket; // a path, or "@name" for an abstract socket
};

class ProgramLink {
public:
    // Computes the answer to one request.
    using Handler = std::function<LinkAnswer(const LinkRequest&)>;
    // Runs a job on the program's user-interface thread; empty runs it on the link's own
    // listening thread (programs without a toolkit). The job writes the answer itself, so
    // an executor may queue it and return at once.
    using Executor = std::function<void(std::function<void()>)>;

    // Registers this process; nothing when the runtime folder or the socket is unusable.
    static std::unique_ptr<ProgramLink> open(std::string name, std::vector<std::string> titles, Handler handler,
                                             Executor executor = {});
    ~ProgramLink(); // unregisters
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

    // Replaces the registered window titles (written atomically).
    bool set_titles(std::vector<std::string> titles);
    const LinkPeer& self() const;

    struct State;

private:
    explicit ProgramLink(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

// The live registrations, oldest first.
std::vector<LinkPeer> list_programs();
std::optional<LinkPeer> find_program_by_name(std::string_view name);
// The first live registration with a title equal to `title`, or (prefix) starting with it.
std::optional<LinkPeer> find_program_by_title(std::string_view title, bool prefix);

// Sends one request and reads the answer; nothing when the peer is gone, refuses, runs under
// another user or does not answer within timeout_ms.
std::optional<LinkAnswer> send_request(const LinkPeer& peer, const LinkRequest& request, int timeout_ms = 5000);
// Sends one request without waiting for its answer (as a posted message): true when it was
// handed to the peer's socket. A peer whose user-interface thread hangs does not hold us up.
bool post_request(const LinkPeer& peer, const LinkRequest& request, int timeout_ms = 1000);
bool raise_program(const LinkPeer& peer, int timeout_ms = 5000);
bool ask_to_quit(const LinkPeer& peer, int timeout_ms = 5000);

// Single instance per user: an atomic, non-blocking flock on a lock file named after `name`
// in the runtime folder, held until the object is destroyed or the process ends.
class InstanceLock {
public:
    static std::unique_ptr<InstanceLock> acquire(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace platform
