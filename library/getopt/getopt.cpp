#include <ledra/getopt.h>

#include <cstdio>
#include <cstring>

namespace ledra {

char* optarg = nullptr;
int optind = 0;
int opterr = 1;
int optopt = 0;

namespace {
// The next character of the option cluster being scanned (null between clusters), and the
// argument it belongs to: a caller that moves optind starts a new scan.
const char* cluster = nullptr;
int cluster_index = -1;
} // namespace

int getopt(int argc, char* const argv[], const char* optstring) {
    if (optind == 0 || optind != cluster_index) cluster = nullptr;
    if (cluster == nullptr) {
        // Past the last argument there is nothing more to look at (nor any argv[argc + 1]).
        if (optind >= argc) return -1;
        ++optind;
        if (optind >= argc || argv[optind] == nullptr || argv[optind][0] != '-' || argv[optind][1] == '\0') return -1;
        cluster = argv[optind] + 1;
        cluster_index = optind;
    }
    const char c = *cluster++;
    const bool last = *cluster == '\0';
    if (last) cluster = nullptr;
    const char* spec = c == ':' ? nullptr : std::strchr(optstring, c);
    if (spec == nullptr) {
        if (opterr) std::fprintf(stderr, "%s: invalid option -- %c\n", argv[0], c);
        optopt = static_cast<unsigned char>(c);
        return '?';
    }
    if (spec[1] == ':') {
        if (!last) {
            optarg = const_cast<char*>(cluster);
            cluster = nullptr;
        } else if (optind + 1 < argc) {
            optarg = argv[++optind];
        } else {
            optarg = nullptr;
            optind = argc;
        }
    }
    return static_cast<unsigned char>(c);
}

} // namespace ledra
