// Shows one box through the load-time call and prints the answer's number:
//   corvane-load-box-probe BUTTONS ICON DEFAULT CAPTION TEXT   (the helper's command line)
// Without arguments it prints "loaded" (the copy linked with the library shows the library's
// own boxes while it loads, before main).
#include <platform/message_box.h>
#include <platform/standard_descriptors.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    if (argc == 1) {
        std::puts("loaded");
        return 0;
    }
    auto request = platform::parse_message_box_helper_arguments(std::vector<std::string>(argv, argv + argc));
    if (!request) return 64;
    std::printf("%d\n", static_cast<int>(platform::load_time_message_box(*request)));
    return 0;
}
