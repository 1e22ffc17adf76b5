#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "sexp/sexp_heap.h"
#include "sexp/sv_interpreter.h"

namespace sievescan::test {

// What a program wrote: PRINT output, messages, and the error count.
struct ProgramRun {
    std::string output;
    std::string messages;
    int errors = 0;
};

inline ProgramRun run_program(std::string_view text) {
    std::istringstream input{std::string(text)};
    std::ostringstream output, messages;
    ProgramRun run;
    {
        SvInterpreter interpreter(input, messages, output);
        interpreter.run();
        run.errors = interpreter.error_count();
    }
    run.output = output.str();
    run.messages = messages.str();
    // Every object of the run must be gone with the interpreter: a count that is off shows up here.
    EXPECT_EQ(SexpHeap::live_bytes(), 0u) << text.substr(0, 200);
    return run;
}

inline int lines_in(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// A table row: program text, the output and the messages expected. Each message is one line and one
// error.
struct ProgramCase {
    std::string program;
    std::string output;
    std::string messages;
};

// Long texts are cut in failure reports.
inline std::string head_of(const std::string& text) {
    return text.size() > 300 ? text.substr(0, 300) + "..." : text;
}

inline void expect_run(const ProgramCase& c) {
    const ProgramRun run = run_program(c.program);
    EXPECT_EQ(head_of(run.output), head_of(c.output)) << head_of(c.program);
    EXPECT_EQ(run.output, c.output) << head_of(c.program);
    EXPECT_EQ(head_of(run.messages), head_of(c.messages)) << head_of(c.program);
    EXPECT_EQ(run.errors, lines_in(c.messages)) << head_of(c.program);
}

} // namespace sievescan::test
