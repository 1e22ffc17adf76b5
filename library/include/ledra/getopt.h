#pragma once
// The suite's own option parser for its console programs, in the POSIX manner: single-letter
// options, clustered (-nq), arguments attached (-s5) or in the next argument (-s 5). The
// globals live in namespace ledra so that they never stand in for the C library's.
namespace ledra {

extern char* optarg; // argument of the option just returned
extern int optind;   // index of the argument being scanned; setting it to 0 starts afresh
extern int opterr;   // when non-zero, unknown options are reported on standard error
extern int optopt;   // the unknown option character last met

// The next option character, '?' for an unknown option, or -1 when the options end (optind
// then indexes the first argument that is no option, or is argc). An option whose argument
// is missing is returned with optarg null and optind at argc. A lone "-" is no option;
// "--" is the option '-'.
int getopt(int argc, char* const argv[], const char* optstring);

} // namespace ledra
