// libFuzzer entry: reads and evaluates the input as a program, with output and messages going to
// streams that stop accepting text after a while (a program may print a value exponentially larger
// than itself).
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "sexp/sexp_heap.h"
#include "sexp/sv_interpreter.h"

namespace {

class LimitedSink : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (written_ >= limit) return traits_type::eof();
        ++written_;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        if (written_ >= limit) return 0;
        written_ += static_cast<std::size_t>(n);
        return n;
    }

private:
    static constexpr std::size_t limit = 1 << 20;
    std::size_t written_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    LimitedSink output_sink, message_sink;
    std::ostream output(&output_sink), messages(&message_sink);
    {
        sievescan::SvInterpreter interpreter(input, messages, output);
        interpreter.run();
    }
    if (sievescan::SexpHeap::live_bytes() != 0) __builtin_trap();
    return 0;
}
