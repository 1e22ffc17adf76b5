#pragma once
// The world a test program runs in, as its build describes it (corvane_add_gtest writes one for
// each program): run-isolated.sh with the program's options, the database fixture it copies and
// the command that makes it, and the variables CTest sets. Lists end in nullptr.
namespace testing_support {

struct TestWorld {
    const char* const* isolation;    // run-isolated.sh and its options, before "--"
    const char* fixture_file;        // the database the options copy; empty when none
    const char* const* fixture_make; // makes fixture_file (empty list when none)
    const char* const* environment;  // NAME=VALUE, set when not set already
};

extern const TestWorld test_world;

} // namespace testing_support
