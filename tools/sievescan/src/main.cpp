// sievescan: runs a condition program over the instruments of the database.
#include "sievescan_driver.h"

#include <platform/standard_descriptors.h>
#include <platform/text_encoding.h>

#include <csignal>
#include <iostream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

// A terminal gets the text in its own encoding; files and pipes get the code page 932 bytes as
// they are. Whole lines are converted, so a two-byte character is never split.
class TerminalBuffer : public std::streambuf {
public:
    explicit TerminalBuffer(int fd) : fd_(fd) {}
    ~TerminalBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        pending_ += static_cast<char>(c);
        if (c == '\n' || c == '\r') return sync() == 0 ? c : traits_type::eof();
        return c;
    }
    int sync() override {
        if (pending_.empty()) return 0;
        const bool ok = platform::text::write_console(fd_, pending_);
        pending_.clear();
        return ok ? 0 : -1;
    }

private:
    int fd_;
    std::string pending_;
};

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    // A reader that goes away early (a pipe closed by `head`) must make the write fail, so the
    // run ends with its "can't write" exit code and removes its progress object, instead of
    // the process being killed on the spot.
    std::signal(SIGPIPE, SIG_IGN);
    // No locale is set: the reader's character classes are its own (ASCII white space, bytes of
    // 0x80 and above are double-byte text), numbers are read in the C form, and the terminal's
    // encoding is found apart. Loading the user's locale took up to a millisecond of every start.
    TerminalBuffer out_buffer(1), err_buffer(2);
    std::ostream terminal_out(&out_buffer), terminal_err(&err_buffer);
    terminal_err.setf(std::ios::unitbuf);
    std::ostream& out = ::isatty(1) ? terminal_out : std::cout;
    std::ostream& err = ::isatty(2) ? terminal_err : std::cerr;
    const int code = sievescan::run_sievescan(argc, argv, std::cin, out, err);
    out.flush();
    err.flush();
    return code;
}
