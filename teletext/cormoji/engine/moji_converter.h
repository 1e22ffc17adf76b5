#pragma once
// One import as the data manager asks for it: the receiver the "Hardware" setting names runs,
// the user sees what went wrong, and the date of the data (or -1, -1, -1 for a failed or
// cancelled import) goes back.
#include "moji_receiver.h"
#include "moji_ui.h"

#include <platform/handles.h>

#include <string>

namespace cormoji {

struct ImportDate {
    long year = -1, month = -1, day = -1;
};

class MojiConverter {
public:
    MojiConverter(MojiUi& ui, Timing timing = {}) : ui_(ui), timing_(timing) {}

    // What the data manager hands over before converting.
    void initialize(platform::Handle progress_window, unsigned progress_message, platform::Handle cancel_event);
    // Receives, decodes and writes the price lines to output_path (a file name of the file
    // system). Settings and the capture file are the user's.
    ImportDate convert(const std::string& output_path, const MojiSettings& settings = MojiSettings(),
                       const std::string& capture_file = default_capture_file());

    // "moji.txt" in the user's settings folder.
    static std::string default_capture_file();

private:
    MojiUi& ui_;
    Timing timing_;
    platform::Handle progress_window_ = 0;
    unsigned progress_message_ = 0;
    platform::Handle cancel_event_ = 0;
};

} // namespace cormoji
