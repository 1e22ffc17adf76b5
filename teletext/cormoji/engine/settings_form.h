#pragma once
// The settings dialog's rules, apart from its windows: what its lists offer, what it shows for
// the settings file's values, which controls a hardware choice leaves usable, and what OK writes.
#include "moji_settings.h"

#include <string>
#include <vector>

namespace cormoji {

struct SettingsForm {
    int hardware = 0;      // selection of the hardware list
    std::string port;      // text of the port box
    int station = 0;       // selection of the broadcaster list
    int channel = 0;       // selection of the channel list ("01" is 0)
    std::string programs;  // text of the program box

    static const std::vector<std::string>& hardware_choices();
    static const std::vector<std::string>& port_choices();
    static const std::vector<std::string>& station_choices();
    static const std::vector<std::string>& channel_choices();
    static const std::vector<std::string>& program_choices();

    // What the dialog shows when it opens.
    static SettingsForm from(const Properties& properties);
    // The port, channel and program controls serve the tuners only.
    static bool line_controls_enabled(int hardware) { return hardware != static_cast<int>(Hardware::SavedFile); }
    // What OK writes: the channel is the number its entry shows.
    Properties properties() const;
};

} // namespace cormoji
