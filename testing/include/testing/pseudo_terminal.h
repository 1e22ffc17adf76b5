#pragma once
// A pseudo-terminal for tests of serial ports: the test holds the master side, the code under
// test opens the slave by its path as it would open a serial device.
#include <string>

namespace testing_support {

class PseudoTerminal {
public:
    // Raw mode on the slave side from the start, so nothing is echoed or translated. The slave
    // is kept open here too, so the master never reads a hang-up between two openers.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ready() const { return master_ >= 0 && !slave_path_.empty(); }
    int master() const { return master_; }
    const std::string& slave_path() const { return slave_path_; }

    // Writes everything to the master side (what the device sends).
    bool send(const std::string& bytes);
    // What the other side wrote, as far as it arrives within timeout_ms; stops early once
    // `at_least` bytes are in (0: wait the whole time).
    std::string receive(int timeout_ms, std::size_t at_least = 0);
    // Closes the master side: the slave's holder sees the line hang up.
    void close_master();
    // Closes the slave held here, so that a hang-up of the last opener shows.
    void release_slave();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

} // namespace testing_support
