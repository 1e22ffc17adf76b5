// Serial ports on a pseudo-terminal: the test holds the master side as the device would.
#include <platform/serial_port.h>

#include <testing/pseudo_terminal.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace {

using platform::SerialPort;
using platform::SerialSettings;
using testing_support::PseudoTerminal;

// What the reader hands over, collected for the test's thread.
struct Received {
    // Held by the handlers while they change the fields below and by wait while it tests them.
    std::mutex mutex;
    std::condition_variable changed;
    std::string bytes;
    std::vector<std::size_t> chunks;
    int errors = 0;

    // The handler keeps a pointer to this object, so the reader must be stopped before the object
    // goes away.
    SerialPort::DataHandler data() {
        return [this](const unsigned char* d, std::size_t n) {
            std::lock_guard<std::mutex> lock(mutex);
            bytes.append(reinterpret_cast<const char*>(d), n);
            chunks.push_back(n);
            changed.notify_all();
        };
    }
    SerialPort::ErrorHandler error() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++errors;
            changed.notify_all();
        };
    }
    // Returns whether done became true within five seconds. done runs under the mutex and is
    // tested before the first wait, so a notification sent earlier is not missed.
    template <class Done> bool wait(Done done) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
};

// A port open on a line whose device side the test holds.
class SerialPortOnALine : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without an open port.
    void SetUp() override {
        ASSERT_TRUE(pty.ready());
        ASSERT_TRUE(port.open(pty.slave_path()));
    }

    // Declared before the port, so the port is destroyed first, while the terminal still exists.
    PseudoTerminal pty;
    SerialPort port;
};

TEST(SerialPort, SettingsBecomeTheLinesFlags) {
    // The cflag_set and iflag_set bits must all be on afterwards and the cflag_clear bits all off.
    // Bits named in neither are not checked.
    struct Case {
        SerialSettings settings;
        speed_t speed;
        tcflag_t cflag_set, cflag_clear, iflag_set;
    };
    using P = SerialSettings::Parity;
    const Case cases[] = {
        {{9600, 8, P::None, 1, true, false}, B9600, CS8 | CRTSCTS | CLOCAL | CREAD, PARENB | CSTOPB, 0},
        {{19200, 7, P::Odd, 2, false, false}, B19200, CS7 | PARENB | PARODD | CSTOPB, CRTSCTS | CMSPAR, INPCK},
        {{4800, 8, P::Even, 1, false, true}, B4800, CS8 | PARENB, PARODD | CMSPAR, IXON | IXOFF | INPCK},
        {{2400, 8, P::Mark, 1, false, false}, B2400, CS8 | PARENB | CMSPAR | PARODD, 0, INPCK},
        {{1200, 5, P::Space, 1, false, false}, B1200, CS5 | PARENB | CMSPAR, PARODD, INPCK},
    };
    for (const Case& c : cases) {
        // Starts with line editing, echo, all size bits and CRTSCTS on, so a conversion that only
        // adds flags fails. The CS7 row, for example, needs one size bit cleared.
        termios t{};
        t.c_lflag = ICANON | ECHO;
        t.c_cflag = CSIZE | CRTSCTS;
        ASSERT_TRUE(SerialPort::to_termios(c.settings, t));
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
        // Size is a field and not a set of independent flags: CS5 is 0 on Linux, so a test for set
        // bits alone would pass with any size.
        EXPECT_EQ(t.c_cflag & CSIZE, c.cflag_set & CSIZE) << c.settings.baud;
        EXPECT_EQ(t.c_cflag & c.cflag_set, c.cflag_set) << c.settings.baud;
        EXPECT_EQ(t.c_cflag & c.cflag_clear, 0u) << c.settings.baud;
        EXPECT_EQ(t.c_iflag & c.iflag_set, c.iflag_set) << c.settings.baud;
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.settings.xon_xoff ? static_cast<tcflag_t>(IXON | IXOFF) : 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        if (c.settings.xon_xoff) {
            // 0x11 and 0x13 are the usual XON and XOFF characters.
            EXPECT_EQ(t.c_cc[VSTART], 0x11);
            EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        }
    }
    termios t{};
    SerialSettings odd_speed;
    // No speed constant exists for 12345, so the conversion must refuse and not pick a near one.
    odd_speed.baud = 12345;
    EXPECT_FALSE(SerialPort::to_termios(odd_speed, t));
}

TEST_F(SerialPortOnALine, SettingsReachTheLine) {
    // What a pseudo-terminal keeps of them: speed, stop bits, flow control.
    SerialSettings settings;
    settings.baud = 19200;
    settings.stop_bits = 2;
    settings.rts_cts = true;
    settings.xon_xoff = true;
    // apply returns 0 on success and an errno code otherwise, as the refusals in the next test
    // show.
    EXPECT_EQ(port.apply(settings), 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.master(), &t), 0); // a master reports its slave's settings
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), static_cast<tcflag_t>(CSTOPB | CRTSCTS));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(SerialPortOnALine, RefusedSettingsTellWhy) {
    SerialSettings odd_speed;
    odd_speed.baud = 12345;
    EXPECT_EQ(port.apply(odd_speed), EINVAL);

    // A regular file can be opened, but it is no terminal, so the failure shows up in apply.
    const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/not-a-line";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    SerialPort plain;
    ASSERT_TRUE(plain.open(file));
    EXPECT_EQ(plain.apply(SerialSettings{}), ENOTTY);
    std::remove(file.c_str());

    SerialPort missing;
    EXPECT_FALSE(missing.open("/dev/no-such-line"));
    // open leaves its reason in errno, which must be read before another call can change it.
    EXPECT_EQ(errno, ENOENT);
}

TEST(SerialPort, OneHolderAtATime) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ready());
    SerialPort first, second;
    ASSERT_TRUE(first.open(pty.slave_path()));
    // The second open fails while the first port holds the line and works once that one has
    // closed.
    EXPECT_FALSE(second.open(pty.slave_path()));
    first.close();
    EXPECT_TRUE(second.open(pty.slave_path()));
}

TEST_F(SerialPortOnALine, ReaderDeliversChunksAndStops) {
    ASSERT_EQ(port.apply(SerialSettings{}), 0);
    Received got;
    ASSERT_TRUE(port.start_reader(got.data(), got.error(), 80));
    // Refused while a reader is running. The 80 is the most bytes one call of the data handler may
    // bring.
    EXPECT_FALSE(port.start_reader(got.data(), got.error(), 80));
    std::string sent;
    // Bytes 0 to 199 include NUL, line ends and control characters, which a line not in raw mode
    // would change or swallow. At 80 bytes a call they need at least three chunks.
    for (int i = 0; i < 200; ++i)
        sent += static_cast<char>(i);
    ASSERT_TRUE(pty.send(sent));
    ASSERT_TRUE(got.wait([&] { return got.bytes.size() >= sent.size(); }));
    EXPECT_EQ(got.bytes, sent);
    for (std::size_t n : got.chunks)
        EXPECT_LE(n, 80u);
    // got is a local while the port belongs to the fixture, so the reader has to end before got
    // does.
    port.stop_reader();
    EXPECT_FALSE(port.reader_running());
    EXPECT_EQ(got.errors, 0);
}

TEST_F(SerialPortOnALine, HangUpIsReportedOnce) {
    Received got;
    ASSERT_TRUE(port.start_reader(got.data(), got.error(), 80));
    ASSERT_TRUE(pty.send("last"));
    // The data is awaited before the line is cut, so it cannot be lost in the hang-up.
    ASSERT_TRUE(got.wait([&] { return got.bytes == "last"; }));
    pty.release_slave();
    pty.close_master();
    ASSERT_TRUE(got.wait([&] { return got.errors > 0; }));
    // Once parked, the reader reports nothing more: the count is final.
    for (int i = 0; i < 500 && !port.reader_parked(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(port.reader_parked());
    EXPECT_EQ(got.errors, 1);
    // Closing here also keeps the handlers from outliving got.
    port.close(); // the reader still ends on request
}

TEST_F(SerialPortOnALine, WritesGoOutOrRunOutOfTime) {
    ASSERT_EQ(port.apply(SerialSettings{}), 0);
    std::size_t written = 0;
    // The length is given because the data ends in a NUL that a plain C string would lose.
    EXPECT_EQ(port.write("V\r\0", 3, 1000, &written), SerialPort::WriteOutcome::Written);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(pty.receive(1000, 3), std::string("V\r\0", 3));

    // Nobody reads the master: the line's queue fills and the rest waits in vain.
    const std::string flood(1 << 20, 'x');
    // One megabyte is far more than the line can queue. Short means the 50 ms ran out after a part
    // had gone, and written tells how much.
    EXPECT_EQ(port.write(flood.data(), flood.size(), 50, &written), SerialPort::WriteOutcome::Short);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, flood.size());

    SerialPort closed;
    // A port that was not opened refuses at once. The count pointer may be left out.
    EXPECT_EQ(closed.write("x", 1, 10), SerialPort::WriteOutcome::Refused);
}

} // namespace
