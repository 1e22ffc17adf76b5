// corvane-sim-tuner txr|kc SCREENS PROGRAMS [PROGRAMS...]
// A simulated teletext tuner for trying the teletext import by hand: the screens of SCREENS (a
// file as "moji.txt" holds them, 1,088 bytes each, or their text form, which starts with a '#'
// line: see testing/include/testing/screen_text.h and testing/teletext/demo_capture.txt) become
// pages 1, 2, ... of the first program named, through the suite's page encoder; every other
// program named serves one page without prices, so that a receiver set to a broadcaster's whole
// list ("801-827,830-833") finds each of its programs. PROGRAMS is a program number or a list of
// them and of ranges, as the receiver's settings write them. Prints the serial device to set as
// the port, then serves until interrupted.
#include <testing/moji_page_encoder.h>
#include <testing/screen_text.h>
#include <testing/simulated_tuner.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The programs of "801-827,830-833": numbers and ranges separated by commas; nothing for a text
// that is no such list.
std::vector<int> programs_of(const std::string& text) {
    std::vector<int> programs;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t dash = item.find('-');
        char* end = nullptr;
        const long first = std::strtol(item.c_str(), &end, 10);
        long last = first;
        if (dash != std::string::npos) last = std::strtol(item.c_str() + dash + 1, &end, 10);
        if (*end || first < 1 || last < first || last > 999) return {};
        for (long p = first; p <= last; ++p)
            programs.push_back(static_cast<int>(p));
    }
    return programs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::string(argv[1]) != "txr" && std::string(argv[1]) != "kc")) {
        std::cerr << "usage: corvane-sim-tuner txr|kc SCREENS PROGRAM [PROGRAM...]\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string screens = content.str();
    // A decoded capture's first byte is a cell's, never '#'.
    if (!screens.empty() && screens.front() == '#') screens = testing_support::screens_from_text(screens).value_or("");
    constexpr std::size_t ScreenBytes = 17 * 64;
    if (!in || screens.size() < ScreenBytes) {
        std::cerr << "corvane-sim-tuner: " << argv[2] << ": no screens\n";
        return 1;
    }
    // Blocked before the tuner's thread starts, so the signal comes to sigwait below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    using testing_support::SimulatedTuner;
    SimulatedTuner tuner(std::string(argv[1]) == "txr" ? SimulatedTuner::Model::Txr301 : SimulatedTuner::Model::Kc20w);
    if (!tuner.ready()) {
        std::cerr << "corvane-sim-tuner: no pseudo-terminal\n";
        return 1;
    }
    std::vector<int> programs;
    for (int a = 3; a < argc; ++a) {
        const std::vector<int> listed = programs_of(argv[a]);
        if (listed.empty()) {
            std::cerr << "corvane-sim-tuner: " << argv[a] << ": no program list\n";
            return 2;
        }
        programs.insert(programs.end(), listed.begin(), listed.end());
    }
    for (std::size_t at = 0, page = 1; at + ScreenBytes <= screens.size() && page <= 99; at += ScreenBytes, ++page) {
        testing_support::MojiPageEncoder encoder;
        encoder.screen(std::string_view(screens).substr(at, ScreenBytes));
        tuner.add_page(programs.front(), static_cast<int>(page), encoder.blocks());
    }
    const std::string blank(ScreenBytes, ' ');
    for (std::size_t i = 1; i < programs.size(); ++i) {
        if (programs[i] == programs.front()) continue;
        testing_support::MojiPageEncoder encoder;
        encoder.screen(blank);
        tuner.add_page(programs[i], 1, encoder.blocks());
    }
    std::cout << tuner.port() << std::endl;
    int received = 0;
    sigwait(&stop, &received);
    std::cerr << "corvane-sim-tuner: " << tuner.commands().size() << " commands\n";
    return 0;
}
