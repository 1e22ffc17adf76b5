// The serial library's exports on a pseudo-terminal, the test holding the device's side.
#include "corcomm/corcomm.h"
#include "port_object.h"

#include <platform/handles.h>
#include <testing/call_queue.h>
#include <testing/pseudo_terminal.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace {

using testing_support::PseudoTerminal;

// The payload is copied into bytes during the callback, because the reader fills the same caller
// buffer again with its next delivery.
struct Delivery {
    int length;
    int status;
    std::string bytes; // what the buffer held at delivery
};

// The caller's side: its buffer and every delivery the callback saw.
struct Caller {
    CorCommHandle handle{};
    std::vector<char> buffer;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Delivery> seen;

    static void callback(intptr_t value, int length, int status) {
        // The registered value is the Caller's address, which is how a static function finds its
        // object.
        auto* self = reinterpret_cast<Caller*>(value);
        std::lock_guard<std::mutex> lock(self->mutex);
        std::string bytes;
        // A settings failure also puts text in the buffer, so an error with a positive length is
        // copied too. Without a buffer nothing is copied, even when the reported length is 80.
        if (!self->buffer.empty() && (status == CorCommReceived || status == CorCommTruncated || length > 0))
            bytes.assign(self->buffer.data(), static_cast<std::size_t>(std::min<int>(length, self->buffer.size())));
        self->seen.push_back({length, status, bytes});
        self->changed.notify_all();
    }
    // The buffer fields are filled in before the callback is registered, since
    // PortObject::set_callback takes the size and the buffer together with the callback. A size of
    // 0 registers a null buffer.
    bool create(const std::string& port, int buffer_size) {
        if (!CorCommCreate(&handle, port.c_str())) return false;
        buffer.assign(static_cast<std::size_t>(buffer_size), 0);
        handle.buffer_size = buffer_size;
        handle.buffer = buffer_size ? buffer.data() : nullptr;
        return CorCommSetCallbackProc(&handle, &Caller::callback, reinterpret_cast<intptr_t>(this)) == 1;
    }
    // The condition is tested before the first sleep, so a delivery that came earlier is not
    // missed; after five seconds without success the result is false. The predicate runs with the
    // mutex held and must use the vector it is given: calling deliveries() from it would lock the
    // same mutex twice.
    template <class Done> bool wait(Done done) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return done(seen); });
    }
    // A copy is returned so that a test can walk through it while the reader thread appends to
    // seen.
    std::vector<Delivery> deliveries() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    // This also ends the port when an ASSERT leaves a test early. It runs before the members are
    // destroyed, so the reader still finds the buffer and the mutex; after an explicit CorCommEnd
    // it is merely refused.
    ~Caller() { CorCommEnd(&handle); }
};

// A caller's port on a line whose device side the test holds.
class CorCommOnALine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.ready()); }
    // The handle made with a buffer of that size, begun at that speed.
    bool begin(int buffer_size, int baud = 9600) {
        // The order matters: line settings are refused once the port has begun.
        return caller.create(pty.slave_path(), buffer_size) && CorCommSetProp(&caller.handle, baud, 8, 2, 0, 0) == 1 &&
               CorCommBegin(&caller.handle) == 1;
    }

    PseudoTerminal pty;
    // Declared after pty and so destroyed before it: the port is ended while the device side still
    // exists.
    Caller caller;
};

int total_length(const std::vector<Delivery>& seen) {
    int total = 0;
    for (const Delivery& d : seen)
        total += d.length;
    return total;
}

// The 200 bytes need at least three deliveries, such as 80, 80 and 40. Their number is not
// checked, because the reader may pick up smaller pieces.
TEST_F(CorCommOnALine, ReceivedBytesArriveInChunksOfAtMost80) {
    ASSERT_TRUE(begin(1024));
    std::string sent;
    // The pattern repeats every 26 bytes and 80 is no multiple of 26, so a lost, doubled or
    // swapped chunk of 80 changes the joined text.
    for (int i = 0; i < 200; ++i)
        sent += static_cast<char>('A' + i % 26);
    ASSERT_TRUE(pty.send(sent));
    ASSERT_TRUE(caller.wait([](const std::vector<Delivery>& seen) { return total_length(seen) >= 200; }));
    std::string joined;
    for (const Delivery& d : caller.deliveries()) {
        EXPECT_LE(d.length, 80);
        EXPECT_EQ(d.status, CorCommReceived);
        joined += d.bytes;
    }
    EXPECT_EQ(joined, sent);
    EXPECT_EQ(total_length(caller.deliveries()), 200);
}

TEST(CorComm, ChunkLargerThanTheBufferOrWithoutOne) {
    struct Case {
        int buffer;
        int length, status;
        std::size_t copied;
    };
    // Each case sends 80 bytes. A buffer of 50 gets the first 50 and that length with the
    // truncated status; no buffer gives an error that still reports all 80; a buffer of 100 takes
    // the chunk whole.
    const Case cases[] = {{50, 50, CorCommTruncated, 50}, {0, 80, CorCommError, 0}, {100, 80, CorCommReceived, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        PseudoTerminal pty;
        ASSERT_TRUE(pty.ready());
        Caller caller;
        ASSERT_TRUE(caller.create(pty.slave_path(), c.buffer));
        ASSERT_EQ(CorCommBegin(&caller.handle), 1);
        ASSERT_TRUE(pty.send(std::string(80, 'z')));
        ASSERT_TRUE(caller.wait([](const std::vector<Delivery>& seen) { return !seen.empty(); }));
        // Only the first delivery is examined, so the expected lengths hold when the 80 bytes
        // arrive as one chunk.
        const Delivery first = caller.deliveries().front();
        EXPECT_EQ(first.length, c.length);
        EXPECT_EQ(first.status, c.status);
        EXPECT_EQ(first.bytes, std::string(c.copied, 'z'));
    }
}

TEST_F(CorCommOnALine, SettingsOnlyWhileClosed) {
    ASSERT_TRUE(caller.create(pty.slave_path(), 64));
    // After the speed come data size, flow, parity and stop bits. Flow code 4 shows up below as
    // XON/XOFF and stop-bit code 2 as CSTOPB.
    ASSERT_EQ(CorCommSetProp(&caller.handle, 4800, 7, 4, 2, 2), 1);
    ASSERT_EQ(CorCommBegin(&caller.handle), 1);
    EXPECT_EQ(CorCommSetProp(&caller.handle, 19200, 8, 2, 0, 0), 0);
    EXPECT_EQ(CorCommSetPropDefault(&caller.handle), 0);
    termios t{};
    // Both ends of a pseudo-terminal share one set of line settings, so the master shows what the
    // library set on the slave. Reading it after the two refused calls also proves that they
    // changed nothing.
    ASSERT_EQ(::tcgetattr(pty.master(), &t), 0);
    // A pseudo-terminal keeps the speed, stop bits and flow control of them (no data size, no parity).
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B4800));
    // Masking with both flags checks at once that two stop bits are on and that RTS/CTS is off.
    EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), static_cast<tcflag_t>(CSTOPB));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
}

TEST(CorComm, HandleWithoutItsMagicIsRefusedEverywhere) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ready());
    CorCommHandle handle{};
    ASSERT_EQ(CorCommCreate(&handle, pty.slave_path().c_str()), 1);
    EXPECT_EQ(std::memcmp(handle.magic, "CCOM", 4), 0);
    // The copy differs from a working handle in one byte of the magic, so each refusal below comes
    // from that byte alone.
    CorCommHandle broken = handle;
    broken.magic[3] = 'X';
    EXPECT_EQ(CorCommSetMessageID(&broken, 1, 0x400), 0);
    EXPECT_EQ(CorCommSetCallbackProc(&broken, &Caller::callback, 0), 0);
    EXPECT_EQ(CorCommSetProp(&broken, 9600, 8, 2, 0, 0), 0);
    EXPECT_EQ(CorCommSetPropDefault(&broken), 0);
    EXPECT_EQ(CorCommBegin(&broken), 0);
    EXPECT_EQ(CorCommWrite(&broken, "x", 1), 0);
    // Had this call freed the port object through the broken copy, the last CorCommEnd of the test
    // would free it a second time.
    EXPECT_EQ(CorCommEnd(&broken), 0);
    EXPECT_EQ(CorCommBegin(nullptr), 0);
    EXPECT_EQ(CorCommCreate(nullptr, "x"), 0);
    // A failed create must not leave a handle that passes the magic check, hence the refused begin
    // that follows.
    CorCommHandle nameless{};
    EXPECT_EQ(CorCommCreate(&nameless, nullptr), 0);
    EXPECT_EQ(CorCommBegin(&nameless), 0);
    EXPECT_EQ(CorCommEnd(&handle), 0); // never begun: freed, still 0
}

TEST(CorComm, BeginAndEndKeepToTheirStates) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ready());
    Caller first;
    ASSERT_TRUE(first.create(pty.slave_path(), 64));
    ASSERT_EQ(CorCommBegin(&first.handle), 1);
    EXPECT_EQ(CorCommBegin(&first.handle), 0);
    Caller second;
    ASSERT_TRUE(second.create(pty.slave_path(), 64));
    EXPECT_EQ(CorCommBegin(&second.handle), 0); // the port has its holder

    EXPECT_EQ(CorCommEnd(&first.handle), 1);
    // A successful end clears the whole handle, magic included, which is why the second end is
    // refused instead of touching a freed object.
    const CorCommHandle zero{};
    EXPECT_EQ(std::memcmp(&first.handle, &zero, sizeof zero), 0);
    EXPECT_EQ(CorCommEnd(&first.handle), 0);
    // The first end released the port, and the earlier refusal left the second handle fit for
    // another try.
    EXPECT_EQ(CorCommBegin(&second.handle), 1);
}

// A plain file can be opened but has no line settings, so the begin fails with ENOTTY, 25, whose
// digits are delivered backwards as 52x.
TEST(CorComm, SettingsFailureIsDeliveredAsTheErrorNumber) {
    const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/plain-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    Caller caller;
    ASSERT_TRUE(caller.create(file, 64));
    EXPECT_EQ(CorCommBegin(&caller.handle), 0);
    // The count is read without waiting, so the failure has to be delivered before CorCommBegin
    // returns.
    ASSERT_EQ(caller.deliveries().size(), 1u);
    EXPECT_EQ(caller.deliveries()[0].bytes, "52x"); // ENOTTY, 25
    EXPECT_EQ(caller.deliveries()[0].length, 3);
    EXPECT_EQ(caller.deliveries()[0].status, CorCommError);
    EXPECT_EQ(CorCommBegin(&caller.handle), 0); // it can be begun again, and fails alike
    EXPECT_EQ(caller.deliveries().size(), 2u);
    std::remove(file.c_str());

    EXPECT_EQ(corcomm::settings_error_text(87), "78x");
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ready());
    Caller odd;
    ASSERT_TRUE(odd.create(pty.slave_path(), 64));
    // Parity code 9 is stored without complaint and refused only at begin, with EINVAL; its number
    // 22 reads the same in both directions.
    ASSERT_EQ(CorCommSetProp(&odd.handle, 9600, 8, 2, 9, 0), 1);
    EXPECT_EQ(CorCommBegin(&odd.handle), 0);
    ASSERT_EQ(odd.deliveries().size(), 1u);
    EXPECT_EQ(odd.deliveries()[0].bytes, "22x"); // EINVAL
    // Default settings replace the bad parity, and the same handle then begins.
    ASSERT_EQ(CorCommSetPropDefault(&odd.handle), 1);
    EXPECT_EQ(CorCommBegin(&odd.handle), 1);
}

TEST_F(CorCommOnALine, HangUpIsOneError) {
    ASSERT_TRUE(begin(64));
    pty.release_slave();
    pty.close_master();
    // Waiting here fixes the order of the two deliveries: the hang-up with length 0 comes first,
    // then the error of the failed write.
    ASSERT_TRUE(caller.wait([](const std::vector<Delivery>& seen) { return !seen.empty(); }));
    // A write on the dead line fails at once.
    EXPECT_EQ(CorCommWrite(&caller.handle, "x", 1), 0);
    // Ending waits for the reader: everything it delivered is in, and the hang-up came once.
    EXPECT_EQ(CorCommEnd(&caller.handle), 1);
    const std::vector<Delivery> seen = caller.deliveries();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].status, CorCommError);
    EXPECT_EQ(seen[0].length, 0);
    EXPECT_EQ(seen[1].status, CorCommError);
}

TEST_F(CorCommOnALine, WritesReachTheLineOrReportTheShortfall) {
    // At 38,400 baud the time per byte is 0, so the minimum wait of 1,000 ms applies. At 9,600 the
    // flood of 1,048,576 bytes would count 2 ms each and could wait about 35 minutes.
    ASSERT_TRUE(begin(64, 38400));
    EXPECT_EQ(CorCommWrite(&caller.handle, "A05\r", 4), 1);
    EXPECT_EQ(pty.receive(1000, 4), "A05\r");
    // A complete write is reported by its return value alone and delivers nothing.
    EXPECT_TRUE(caller.deliveries().empty());
    // Nobody reads: the rest of a big write waits its second and is reported short.
    const std::string flood(1 << 20, 'x');
    // A short write still returns 1; the shortfall is learned only from the delivery.
    EXPECT_EQ(CorCommWrite(&caller.handle, flood.data(), static_cast<int>(flood.size())), 1);
    ASSERT_FALSE(caller.deliveries().empty());
    EXPECT_EQ(caller.deliveries().back().status, CorCommWriteShort);
    EXPECT_EQ(caller.deliveries().back().length, 0);
}

TEST(CorComm, WriteWaitFollowsTheSpeed) {
    EXPECT_EQ(corcomm::write_ms_per_byte(9600), 2);
    // 19200 / 38400 is 0 in whole numbers, so 9 x 0 would give no wait at all and is raised to
    // 1,000 ms, while 2,000 bytes at 9,600 baud give 2000 x 2 = 4,000 ms.
    EXPECT_EQ(corcomm::write_ms_per_byte(38400), 0);
    EXPECT_EQ(corcomm::write_wait_ms(9, 38400), 1000);
    EXPECT_EQ(corcomm::write_wait_ms(2000, 9600), 4000);
}

// A window for the delivery by message, on a UI thread the test pumps.
struct Window {
    testing_support::CallQueue queue;
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> messages;
    // Declared last, because its initializer uses queue and its handler appends to messages.
    platform::Handle handle =
        platform::register_window(queue.poster(), [this](unsigned message, std::uintptr_t w, std::intptr_t l) {
            if (message == 0x464) messages.emplace_back(w, l);
        });
    // The registered handler holds this, so it is taken out before the members it uses are
    // destroyed.
    ~Window() { platform::unregister_window(handle); }
};

TEST(CorComm, MessagesReachTheWindowAndEndDoesNotWaitForIt) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ready());
    Window window;
    CorCommHandle handle{};
    char buffer[32];
    ASSERT_EQ(CorCommCreate(&handle, pty.slave_path().c_str()), 1);
    handle.buffer_size = sizeof buffer;
    handle.buffer = buffer;
    ASSERT_EQ(CorCommSetMessageID(&handle, window.handle, 0x464), 1);
    ASSERT_EQ(CorCommBegin(&handle), 1);
    ASSERT_TRUE(pty.send("B0"));
    // The reader waits until the window has handled its message, so this thread has to pump. The
    // loop gives it up to 500 x 10 ms, five seconds.
    for (int i = 0; i < 500 && window.messages.empty(); ++i) {
        window.queue.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(window.messages.size(), 1u);
    // The first message parameter carries the byte count, 2 here, and the second the status.
    EXPECT_EQ(window.messages[0], (std::pair<std::uintptr_t, std::intptr_t>(2, CorCommReceived)));
    EXPECT_EQ(std::string(buffer, 2), "B0");

    // The window's thread stops pumping while the reader sends it more: End still returns.
    ASSERT_TRUE(pty.send("C1"));
    window.queue.wait_for_post(); // the reader has sent its message and waits for the window
    // Nothing pumps the queue any more, so the reader waits for this thread while CorCommEnd waits
    // for the reader. The stopping_ flag breaks that circle by making the delivery give up.
    EXPECT_EQ(CorCommEnd(&handle), 1);
}

} // namespace
