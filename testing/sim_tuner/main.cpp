// corvane-sim-tuner txr|kc SCREENS PROGRAM [PROGRAM...]
// A simulated teletext tuner for trying the teletext import by hand: the screens of SCREENS (a
// file as "moji.txt" holds them, 1,088 bytes each, or their text form, which starts with a '#'
// line: see testing/include/testing/screen_text.h and testing/teletext/demo_capture.txt) become
// pages 1, 2, ... of every program named, through the suite's page encoder. Prints the serial
// device to set as the port, then serves until interrupted.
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
    for (int a = 3; a < argc; ++a) {
        const int program = std::atoi(argv[a]);
        for (std::size_t at = 0, page = 1; at + ScreenBytes <= screens.size() && page <= 99; at += ScreenBytes, ++page) {
            testing_support::MojiPageEncoder encoder;
            encoder.screen(std::string_view(screens).substr(at, ScreenBytes));
            tuner.add_page(program, static_cast<int>(page), encoder.blocks());
        }
    }
    std::cout << tuner.port() << std::endl;
    int received = 0;
    sigwait(&stop, &received);
    std::cerr << "corvane-sim-tuner: " << tuner.commands().size() << " commands\n";
    return 0;
}
