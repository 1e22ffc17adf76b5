/*
 * Lets the running programs of one user find each other and exchange short requests over Unix
 * sockets. An open link is registered as a group of files in a common directory: a lock held as
 * long as the link lives, and an info text that names the socket. Searches count only entries
 * whose lock is held, so those of dead processes drop out at once, and the next open deletes them.
 * A listener thread collects requests and passes valid ones to the handler, through the executor
 * if there is one, and the answer returns on the same connection. InstanceLock uses the same kind
 * of file lock to claim a name.
 */
#include <platform/paths.h>
#include <platform/program_link.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Limits both the reading of a request and the writing of its answer.
constexpr int kRequestReadTimeoutMs = 2000;
// 65536 bytes, the limit for the text of a received message and for a whole info file.
constexpr std::size_t kMaxText = 1 << 16;
// Connections read at the same time; more wait in the listen queue.
constexpr std::size_t kMaxPending = 32;

std::string links_dir() {
    std::string runtime = paths::runtime_dir();
    if (runtime.empty()) return {};
    std::string dir = paths::join(runtime, "links");
    // EEXIST does not tell what is there: it may be a link, a file or another user's directory.
    // The lstat below therefore accepts only a real directory that belongs to us. An empty result
    // means that links cannot be used.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    return dir;
}

// Closes its descriptor at the end of its scope. It cannot be copied, since two copies would close
// the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

using Clock = std::chrono::steady_clock;

int left_ms(Clock::time_point deadline) {
    // Rounded up, so a wait never ends before its deadline.
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    // Never negative, because poll would take that as a wait without end.
    return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

// The deadline matters only when the socket's buffer is full, so a message that fits is sent even
// with no time left.
bool write_all(int fd, std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // program. MSG_DONTWAIT keeps the wait in poll, where the deadline applies, even on a
        // blocking socket.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            int ms = left_ms(deadline);
            if (ms == 0 || ::poll(&p, 1, ms) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Incomplete asks for more bytes; Bad is final, as further bytes cannot mend the message.
enum class Parse { Incomplete, Done, Bad };

// A message is "<a> <b> <length>\n" followed by length bytes.
Parse parse_message(const std::string& buffer, std::int64_t& a, std::int64_t& b, std::string& text) {
    auto nl = buffer.find('\n');
    // Three numbers within their ranges need fewer than 64 characters, so a longer start without a
    // newline is no header.
    if (nl == std::string::npos) return buffer.size() > 64 ? Parse::Bad : Parse::Incomplete;
    long long x = 0, y = 0;
    unsigned long long len = 0;
    std::string header = buffer.substr(0, nl);
    // The length is judged from the header alone, so an oversized text is not collected first. A
    // negative length wraps to a huge unsigned value and is refused as well.
    if (std::sscanf(header.c_str(), "%lld %lld %llu", &x, &y, &len) != 3 || len > kMaxText) return Parse::Bad;
    // "3 7 5\nhello" has its newline at 5 and needs 5 + 1 + 5 = 11 bytes; with 8 of them it is
    // still Incomplete.
    if (buffer.size() < nl + 1 + len) return Parse::Incomplete;
    // The results are set only for a whole message. Bytes after the text are ignored.
    a = x;
    b = y;
    text = buffer.substr(nl + 1, static_cast<std::size_t>(len));
    return Parse::Done;
}

// Appends what the socket has; false at its end or on an error.
bool receive_some(int fd, std::string& buffer) {
    char chunk[4096];
    for (;;) {
        // Takes one chunk at most; the callers' next poll reports whatever is left.
        ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing to read right now is no failure: the buffer stays as it was and the caller waits
        // again.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// One deadline covers the whole message, so a peer that sends it byte by byte gains no extra time.
bool read_message(int fd, Clock::time_point deadline, std::int64_t& a, std::int64_t& b, std::string& text) {
    std::string buffer;
    for (;;) {
        switch (parse_message(buffer, a, b, text)) {
        case Parse::Done:
            return true;
        case Parse::Bad:
            return false;
        case Parse::Incomplete:
            break;
        }
        pollfd p{fd, POLLIN, 0};
        int ms = left_ms(deadline);
        if (ms == 0) return false;
        int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        if (!receive_some(fd, buffer)) return false;
    }
}

std::string format_message(std::int64_t a, std::int64_t b, std::string_view text) {
    // Two signed numbers of up to 20 characters, a length of up to 20, two spaces, the newline and
    // the NUL need 64 bytes.
    char header[80];
    std::snprintf(header, sizeof header, "%lld %lld %zu\n", static_cast<long long>(a), static_cast<long long>(b),
                  text.size());
    return std::string(header) + std::string(text);
}

bool peer_is_us(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies the user id, so the peer cannot make it up. Both ends check it, as an
    // abstract socket name has no file permissions to keep other users away.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

bool make_address(const std::string& socket, sockaddr_un& addr, socklen_t& len) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (socket.empty()) return false;
    if (socket.front() == '@') {
        // Abstract name: a leading NUL, no terminator.
        if (socket.size() > sizeof addr.sun_path) return false;
        // The place of the '@' keeps the zero from memset. The length must be exact, because
        // further zeros would count as part of an abstract name: "@ab" gives the path offset plus
        // 3.
        std::memcpy(addr.sun_path + 1, socket.data() + 1, socket.size() - 1);
        len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket.size());
        return true;
    }
    // A file path needs room for its NUL, which is counted in the length below.
    if (socket.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, socket.data(), socket.size());
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket.size() + 1);
    return true;
}

// True when the lock file is held by a live registration (its owner's flock).
bool lock_held(const std::string& lock_path) {
    Fd fd(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.fd < 0) return false;
    // Getting the lock means that no owner holds it; fd gives it back on return. It is a shared
    // lock so that two programs testing at the same time do not take each other for the owner.
    if (::flock(fd.fd, LOCK_SH | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK;
}

std::optional<LinkPeer> read_info(const std::string& info_path) {
    Fd fd(::open(info_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.fd < 0) return std::nullopt;
    std::string content;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd.fd, chunk, sizeof chunk)) > 0) {
        content.append(chunk, static_cast<std::size_t>(n));
        if (content.size() > kMaxText) return std::nullopt;
    }
    LinkPeer peer;
    std::size_t pos = 0;
    bool valid = false;
    while (pos < content.size()) {
        auto nl = content.find('\n', pos);
        // A last line without its newline is not used.
        if (nl == std::string::npos) break;
        std::string_view line(content.data() + pos, nl - pos);
        pos = nl + 1;
        // Only the first space separates, so "title My file" keeps "My file" whole. Unknown keys
        // are skipped.
        auto space = line.find(' ');
        std::string_view key = line.substr(0, space);
        std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        if (key == "corvane-link")
            valid = true;
        else if (key == "pid")
            peer.pid = static_cast<pid_t>(std::atol(std::string(value).c_str()));
        else if (key == "name")
            peer.name = value;
        else if (key == "title")
            peer.titles.emplace_back(value);
        else if (key == "socket")
            peer.socket = value;
    }
    // A pid that is not a number becomes 0 through atol and is refused here. The name and the
    // titles may be missing.
    if (!valid || peer.pid <= 0 || peer.socket.empty()) return std::nullopt;
    return peer;
}

std::string format_info(const LinkPeer& peer) {
    std::string text = "corvane-link 1\npid " + std::to_string(peer.pid) + "\nname " + peer.name + "\n";
    for (const auto& t : peer.titles) {
        std::string line = t;
        // A newline inside a title would end its line, and the rest would be read as another key.
        std::replace(line.begin(), line.end(), '\n', ' ');
        text += "title " + line + "\n";
    }
    text += "socket " + peer.socket + "\n";
    return text;
}

bool write_atomically(const std::string& path, const std::string& content) {
    // Readers open only the final name, and rename replaces it in one step, so they find either
    // the old text or the new one, never a part.
    std::string temp = path + ".new";
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.fd < 0) return false;
    if (::write(fd.fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        ::unlink(temp.c_str());
        return false;
    }
    return ::rename(temp.c_str(), path.c_str()) == 0;
}

// The order is the lock file's modification time in nanoseconds, which open sets when it takes the
// lock.
struct Entry {
    std::string stem; // "<dir>/<pid>-<n>"
    std::uint64_t order;
};

// The registrations on disk (live or not), ordered by creation.
std::vector<Entry> entries(const std::string& dir) {
    std::vector<Entry> result;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return result;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // The lock file stands for the whole registration; the info and socket files beside it are
        // skipped.
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".lock") != 0) continue;
        std::string stem = paths::join(dir, name.substr(0, name.size() - 5));
        struct stat st {};
        if (::lstat((stem + ".lock").c_str(), &st) != 0) continue;
        result.push_back({stem, static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ull +
                                    static_cast<std::uint64_t>(st.st_mtim.tv_nsec)});
    }
    ::closedir(d);
    // The stem decides between equal times, so the order does not depend on how the directory is
    // read.
    std::sort(result.begin(), result.end(),
              [](const Entry& a, const Entry& b) { return a.order != b.order ? a.order < b.order : a.stem < b.stem; });
    return result;
}

// Leaves the lock file to the caller, who deletes it afterwards: while it exists, a later sweep
// can still find what remains.
void remove_files(const std::string& stem, const std::string& socket) {
    if (!socket.empty() && socket.front() != '@') ::unlink(socket.c_str());
    ::unlink((stem + ".info").c_str());
    ::unlink((stem + ".info.new").c_str());
}

// Removes registrations whose owner has died: their lock can be taken.
void sweep_stale(const std::string& dir) {
    for (const auto& e : entries(dir)) {
        std::string lock_path = e.stem + ".lock";
        Fd fd(::open(lock_path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        // A shared lock: it proves the owner gone without making the entry look held to readers,
        // who test with a shared lock too; a new owner's exclusive lock waits for us to finish.
        if (fd.fd < 0 || ::flock(fd.fd, LOCK_SH | LOCK_NB) != 0) continue;
        auto peer = read_info(e.stem + ".info");
        // Without a readable info file the socket's name is unknown, so the one that open forms
        // from the stem is used.
        remove_files(e.stem, peer ? peer->socket : e.stem + ".sock");
        ::unlink(lock_path.c_str());
    }
}

// Gives each link of this process its own stem, such as "1234-0" and "1234-1" for pid 1234.
std::atomic<unsigned> registration_counter{0};

} // namespace

// Used by the owner of the link and by the listener thread, which holds a plain pointer to it. The
// thread must therefore have ended before this is destroyed.
struct ProgramLink::State {
    // Guards changes of the titles together with the rewriting of the info file.
    std::mutex mutex;
    LinkPeer self;
    std::string stem;
    Handler handler;
    Executor executor;
    // The open descriptor carries the lock that shows other programs this link is alive.
    int lock_fd = -1;
    int listen_fd = -1;
    // An eventfd; a write to it makes serve return.
    int wake_fd = -1;
    std::thread listener;
    // Reset when the link closes (on the thread that owns it, which is also the one that runs
    // the executor's jobs).
    std::shared_ptr<bool> open_token = std::make_shared<bool>(true);

    // A connection whose request is still coming in.
    struct Pending {
        // Shared with the job that answers, which may run long after serve has dropped the
        // connection.
        std::shared_ptr<Fd> connection;
        std::string buffer;
        // Set when the connection is accepted and not extended by incoming data.
        Clock::time_point deadline;
    };

    // Serves every connection at once: a peer that connects and sends nothing holds back
    // nobody else, and is dropped after kRequestReadTimeoutMs.
    void serve() {
        std::vector<Pending> pending;
        for (;;) {
            // While full, new connections wait in the listen queue.
            short accepting = pending.size() < kMaxPending ? POLLIN : 0;
            // Slot 0 is the listening socket, slot 1 the wake descriptor, and pending[i] has slot
            // i + 2.
            std::vector<pollfd> p = {{listen_fd, accepting, 0}, {wake_fd, POLLIN, 0}};
            int timeout = -1;
            for (const auto& c : pending) {
                p.push_back({c.connection->fd, POLLIN, 0});
                int ms = left_ms(c.deadline);
                // The poll lasts until the nearest deadline: with 1500 and 300 ms left it waits
                // 300. With no connection pending it stays at -1 and waits for an event.
                if (timeout < 0 || ms < timeout) timeout = ms;
            }
            int r = ::poll(p.data(), p.size(), timeout);
            if (r < 0 && errno == EINTR) continue;
            // Closing comes first: requests that are not yet complete are dropped without an
            // answer.
            if (r < 0 || (p[1].revents & POLLIN)) return;
            std::vector<Pending> still;
            for (std::size_t i = 0; i < pending.size(); ++i) {
                Pending& c = pending[i];
                // Hangups and errors are reported too, even though only POLLIN was asked for;
                // receive_some then fails and the connection is left out of still.
                if (p[i + 2].revents != 0 && !receive_some(c.connection->fd, c.buffer)) continue;
                std::int64_t kind = 0, number = 0;
                LinkRequest request;
                // Silent connections are parsed as well, because this is also where an expired
                // deadline is noticed.
                Parse parsed = parse_message(c.buffer, kind, number, request.text);
                // The number comes from outside, so its range is checked before it becomes a
                // LinkRequestKind. Other kinds get no answer, just a closed connection.
                if (parsed == Parse::Done && kind >= 1 && kind <= static_cast<int>(LinkRequestKind::OpenFile)) {
                    request.kind = static_cast<LinkRequestKind>(kind);
                    request.number = number;
                    dispatch(std::move(request), c.connection);
                } else if (parsed == Parse::Incomplete && left_ms(c.deadline) > 0) {
                    still.push_back(std::move(c));
                }
            }
            // Replaced only after the loop, as the poll slots match the old positions. Connections
            // not carried over close with their last reference.
            pending = std::move(still);
            if (p[0].revents & POLLIN) {
                // Takes one connection per round. If more are waiting, the next poll returns at
                // once.
                int conn = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (conn < 0) continue;
                auto connection = std::make_shared<Fd>(conn);
                // Leaving the scope closes the connection of another user, before anything has
                // been read from it.
                if (!peer_is_us(conn)) continue;
                pending.push_back({connection, {}, Clock::now() + std::chrono::milliseconds(kRequestReadTimeoutMs)});
            }
        }
    }

    void dispatch(LinkRequest request, std::shared_ptr<Fd> connection) {
        // The job gets copies and a weak token instead of a pointer to State, which may be gone
        // when the executor runs it.
        Handler h = handler;
        // A job queued on the UI thread may run after the link was closed, when whatever
        // its handler refers to (a window) may be gone: it then answers nothing.
        auto job = [h, request = std::move(request), connection, open = std::weak_ptr<bool>(open_token)] {
            if (open.expired()) return;
            // Without a handler the default answer is still sent, so the requester does not have
            // to wait for its timeout.
            LinkAnswer answer = h ? h(request) : LinkAnswer{};
            auto until = Clock::now() + std::chrono::milliseconds(kRequestReadTimeoutMs);
            // The result is ignored: a sender that used post_request does not wait for an answer
            // and may have closed already.
            write_all(connection->fd, format_message(answer.value, 0, answer.text), until);
        };
        // Without an executor the handler runs on the listener thread, and other connections wait
        // until it returns.
        if (executor)
            executor(std::move(job));
        else
            job();
    }
};

ProgramLink::ProgramLink(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<ProgramLink> ProgramLink::open(std::string name, std::vector<std::string> titles, Handler handler,
                                               Executor executor) {
    std::string dir = links_dir();
    if (dir.empty()) return nullptr;
    // Old entries go first, so the files of a dead process with our pid do not get in the way.
    sweep_stale(dir);
    auto state = std::make_shared<State>();
    state->handler = std::move(handler);
    state->executor = std::move(executor);
    state->self.pid = ::getpid();
    state->self.name = std::move(name);
    state->self.titles = std::move(titles);

    // Take a lock file of our own; one left by a dead process with our id is reused.
    for (int attempt = 0; attempt < 64 && state->lock_fd < 0; ++attempt) {
        std::string stem = paths::join(dir, std::to_string(::getpid()) + "-" + std::to_string(registration_counter++));
        std::string lock_path = stem + ".lock";
        int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return nullptr;
        struct stat held {
        }, named{};
        // A sweep in another program can delete the file between open and flock. The lock would
        // then sit on a file that nobody can find by name, so the name must still lead to the same
        // inode; if not, the next number is tried.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(lock_path.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            state->lock_fd = fd;
            state->stem = stem;
            // The lock file's time orders registrations (oldest first).
            ::futimens(fd, nullptr);
        } else {
            ::close(fd);
        }
    }
    if (state->lock_fd < 0) return nullptr;

    // Undoes a partly opened link. It may be used only once the lock is held and before the
    // listener runs; the lock is given up last, when the files are gone.
    auto fail = [&]() -> std::unique_ptr<ProgramLink> {
        if (state->listen_fd >= 0) ::close(state->listen_fd);
        remove_files(state->stem, state->self.socket);
        ::unlink((state->stem + ".lock").c_str());
        ::close(state->lock_fd);
        return nullptr;
    };

    std::string socket_path = state->stem + ".sock";
    sockaddr_un probe{};
    // Strictly less leaves room for the NUL: on Linux, with 108 bytes, a path of up to 107 fits.
    if (socket_path.size() < sizeof probe.sun_path) {
        // A socket file left under this name would make bind fail, so it is deleted first.
        state->self.socket = socket_path;
        ::unlink(socket_path.c_str());
    } else {
        // Too long for a socket path: an abstract name, still guarded by the peer check.
        state->self.socket = "@corvane-link-" + std::to_string(::getuid()) + "-" + std::to_string(::getpid()) + "-" +
                             state->stem.substr(state->stem.rfind('-') + 1);
    }
    sockaddr_un addr{};
    socklen_t len = 0;
    if (!make_address(state->self.socket, addr, len)) return fail();
    state->listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state->listen_fd < 0) return fail();
    if (::bind(state->listen_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(state->listen_fd, 16) != 0)
        return fail();
    // The registration becomes visible last, when it can already be answered.
    if (!write_atomically(state->stem + ".info", format_info(state->self))) return fail();
    // A request that arrives before the listener runs waits in the listen queue.
    state->wake_fd = ::eventfd(0, EFD_CLOEXEC);
    if (state->wake_fd < 0) return fail();
    // Started last, so no failure above has a thread to stop. The plain pointer holds because the
    // destructor joins the thread before State goes.
    state->listener = std::thread([s = state.get()] { s->serve(); });
    return std::unique_ptr<ProgramLink>(new ProgramLink(std::move(state)));
}

ProgramLink::~ProgramLink() {
    // The thread has to end before the descriptors are closed, since serve still polls them.
    std::uint64_t one = 1;
    if (::write(state_->wake_fd, &one, sizeof one) < 0) { /* the listener then ends with the process */
    }
    if (state_->listener.joinable()) state_->listener.join();
    // The thread has ended and creates no more jobs; those still queued find the token expired and
    // do nothing. This is why the link must be destroyed on the thread that runs the jobs.
    state_->open_token.reset();
    // The lock is kept until the files are gone, so no sweep works on them at the same time.
    remove_files(state_->stem, state_->self.socket);
    ::unlink((state_->stem + ".lock").c_str());
    ::close(state_->listen_fd);
    ::close(state_->wake_fd);
    ::close(state_->lock_fd);
}

bool ProgramLink::set_titles(std::vector<std::string> titles) {
    // Held during the write too, since two calls at once would share the same ".new" file. On
    // false the new titles are kept here, but other programs may still read the old ones.
    std::lock_guard lock(state_->mutex);
    state_->self.titles = std::move(titles);
    return write_atomically(state_->stem + ".info", format_info(state_->self));
}

const LinkPeer& ProgramLink::self() const {
    // The reference is valid only as long as the link exists.
    return state_->self;
}

std::vector<LinkPeer> list_programs() {
    std::vector<LinkPeer> result;
    std::string dir = links_dir();
    if (dir.empty()) return result;
    for (const auto& e : entries(dir)) {
        auto peer = read_info(e.stem + ".info");
        // The lock is tested after the info is read, so a program that closed in between is left
        // out. Links of the calling process are listed too, oldest first.
        if (peer && lock_held(e.stem + ".lock")) result.push_back(std::move(*peer));
    }
    return result;
}

std::optional<LinkPeer> find_program_by_name(std::string_view name) {
    // If several programs share the name, the one registered first is found.
    for (auto& peer : list_programs())
        if (peer.name == name) return peer;
    return std::nullopt;
}

// With prefix, "Edit" finds "Editor", while a title shorter than the one searched for never
// matches. An empty prefix fits the first program that has a title.
std::optional<LinkPeer> find_program_by_title(std::string_view title, bool prefix) {
    for (auto& peer : list_programs())
        for (const auto& t : peer.titles)
            if (prefix ? std::string_view(t).substr(0, title.size()) == title : t == title) return peer;
    return std::nullopt;
}

std::optional<LinkAnswer> send_request(const LinkPeer& peer, const LinkRequest& request, int timeout_ms) {
    sockaddr_un addr{};
    socklen_t len = 0;
    if (!make_address(peer.socket, addr, len)) return std::nullopt;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.fd < 0) return std::nullopt;
    if (::connect(fd.fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) return std::nullopt;
    if (!peer_is_us(fd.fd)) return std::nullopt;
    // One time limit covers sending and waiting for the answer, and a negative value counts as
    // zero. No result does not prove that the request was not carried out: the answer may just
    // have come too late.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    if (!write_all(fd.fd, format_message(static_cast<int>(request.kind), request.number, request.text), deadline))
        return std::nullopt;
    LinkAnswer answer;
    // The second number has a use only in requests; answers carry 0 there.
    std::int64_t unused = 0;
    if (!read_message(fd.fd, deadline, answer.value, unused, answer.text)) return std::nullopt;
    return answer;
}

bool post_request(const LinkPeer& peer, const LinkRequest& request, int timeout_ms) {
    sockaddr_un addr{};
    socklen_t len = 0;
    if (!make_address(peer.socket, addr, len)) return false;
    // Non-blocking, so a full listen queue of a hung peer refuses at once instead of waiting.
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.fd < 0) return false;
    if (::connect(fd.fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) return false;
    if (!peer_is_us(fd.fd)) return false;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    // True means that the whole request was handed to the socket, not that the peer has read it or
    // acted on it.
    return write_all(fd.fd, format_message(static_cast<int>(request.kind), request.number, request.text), deadline);
}

bool raise_program(const LinkPeer& peer, int timeout_ms) {
    // Any answer counts as success, whatever value it carries.
    return send_request(peer, {LinkRequestKind::Raise, 0, {}}, timeout_ms).has_value();
}

bool ask_to_quit(const LinkPeer& peer, int timeout_ms) {
    // True says that the request was answered, not that the program has ended.
    return send_request(peer, {LinkRequestKind::Quit, 0, {}}, timeout_ms).has_value();
}

// Null means either that the name is taken or that the lock file could not be opened; the caller
// cannot tell which.
std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view name) {
    std::string runtime = paths::runtime_dir();
    if (runtime.empty()) return nullptr;
    // Names may hold any CP932 text: keep safe ASCII, escape every other byte.
    std::string file = "instance-";
    for (unsigned char c : name) {
        // "a b/c" becomes "a%20b%2Fc", so a slash cannot lead out of the directory. The percent
        // sign is escaped too, which keeps different names from sharing a file.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            file += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            file += hex;
        }
    }
    std::string path = paths::join(runtime, file + ".lock");
    // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep
    // the name taken after we have ended.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

// Closing gives up the lock, but the file stays. Deleting it could leave one program holding the
// old file while another locks a new one of the same name.
InstanceLock::~InstanceLock() {
    ::close(fd_);
}

} // namespace platform
