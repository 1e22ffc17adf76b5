// The suite's option parser: clusters, attached and separate arguments, unknown options and
// the end of the options.
#include <ledra/getopt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One expected result of a getopt call. The argument is compared for the option b alone, so the
// null in a step for another option checks nothing, while a null for b means that its argument is
// missing.
struct Step {
    int option;
    const char* argument; // optarg after the option b, which takes one
    // The index stays on a cluster while its letters are read: -nq gives 1 for n and 1 for q. A
    // separate argument moves it to that argument, as the 3 for b in the first case, and the call
    // after that steps past it to 4.
    int index;            // optind after the call
};

struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<Step> steps; // ends with the -1 step
    // The whole text expected on stderr. It stays empty where the parser must be silent, as for a
    // missing argument.
    std::string errors = {};
};

struct Observed {
    int option;
    std::optional<std::string> argument;
    int index;
};

// The argument vector holds exactly argc pointers on the heap: reading argv[argc] or beyond
// is caught by the address sanitizer.
std::vector<Observed> scan(const std::vector<std::string>& args, const char* optstring, std::string& errors) {
    // Owns the strings that argv points to. Growing the vector moves the owners but not the
    // characters, so pointers already stored in argv stay good.
    std::vector<std::unique_ptr<char[]>> storage;
    const auto argv = std::make_unique<char*[]>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        storage.push_back(std::make_unique<char[]>(args[i].size() + 1));
        std::copy(args[i].begin(), args[i].end(), storage.back().get());
        storage.back()[args[i].size()] = '\0';
        argv[i] = storage.back().get();
    }
    // The scan position is a global that the previous case left at its own end. Zero starts over:
    // with prog alone the first call must return -1 and leave 1.
    ledra::optind = 0;
    ledra::opterr = 1;
    testing::internal::CaptureStderr();
    std::vector<Observed> steps;
    // Bounds a parser that never returns -1. It would leave 20 steps, and no case expects more
    // than four, so the size check in the test fails instead of the loop hanging.
    for (int guard = 0; guard < 20; ++guard) {
        const int c = ledra::getopt(static_cast<int>(args.size()), argv.get(), optstring);
        std::optional<std::string> argument;
        if (c == 'b' && ledra::optarg) argument = ledra::optarg;
        steps.push_back({c, argument, ledra::optind});
        if (c == -1) break;
    }
    errors = testing::internal::GetCapturedStderr();
    return steps;
}

TEST(Getopt, ScansOptions) {
    const Case cases[] = {
        {"cluster and separate argument",
         {"prog", "-nq", "-b", "05/01/04", "file"},
         {{'n', nullptr, 1}, {'q', nullptr, 1}, {'b', "05/01/04", 3}, {-1, nullptr, 4}}},
        {"attached argument", {"prog", "-b05/01/04", "file"}, {{'b', "05/01/04", 1}, {-1, nullptr, 2}}},
        {"argument after a cluster", {"prog", "-nb", "x"}, {{'n', nullptr, 1}, {'b', "x", 2}, {-1, nullptr, 3}}},
        {"no arguments", {"prog"}, {{-1, nullptr, 1}}},
        {"unknown option",
         {"prog", "-x", "file"},
         {{'?', nullptr, 1}, {-1, nullptr, 2}},
         "prog: invalid option -- x\n"},
        {"colon is no option", {"prog", "-:"}, {{'?', nullptr, 1}, {-1, nullptr, 2}}, "prog: invalid option -- :\n"},
        {"missing argument", {"prog", "-n", "-b"}, {{'n', nullptr, 1}, {'b', nullptr, 3}, {-1, nullptr, 3}}},
        {"lone dash ends the options", {"prog", "-", "-n"}, {{-1, nullptr, 1}}},
        {"two dashes are the option '-'",
         {"prog", "--", "-n"},
         {{'?', nullptr, 1}, {'n', nullptr, 2}, {-1, nullptr, 3}},
         "prog: invalid option -- -\n"},
        {"an argument that looks like an option", {"prog", "-b", "-n"}, {{'b', "-n", 2}, {-1, nullptr, 3}}},
    };
    for (const auto& c : cases) {
        std::string errors;
        const auto steps = scan(c.args, "b:e:nq", errors);
        // Fatal on purpose, because the loop below indexes both vectors with the same i.
        ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].option, c.steps[i].option) << c.what << " step " << i;
            EXPECT_EQ(steps[i].index, c.steps[i].index) << c.what << " step " << i;
            if (steps[i].option == 'b') {
                // A string must not be built from a null pointer, so null becomes an empty
                // optional here.
                const auto want = c.steps[i].argument ? std::optional<std::string>(c.steps[i].argument) : std::nullopt;
                EXPECT_EQ(steps[i].argument, want) << c.what << " step " << i;
            }
        }
        EXPECT_EQ(errors, c.errors) << c.what;
    }
}

TEST(Getopt, ReportsUnknownOptionsOnlyWhenAsked) {
    char prog[] = "prog", x[] = "-x";
    char* argv[] = {prog, x};
    ledra::optind = 0;
    ledra::opterr = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ledra::getopt(2, argv, "n"), '?');
    EXPECT_EQ(ledra::optopt, 'x');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The flag is global too; the checks above do not end the test on failure, so this line is
    // reached and later tests get messages again.
    ledra::opterr = 1;
}

} // namespace
