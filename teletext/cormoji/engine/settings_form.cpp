/*
 * Maps settings values to what the dialog's lists and boxes show, and back. For hardware and
 * station the stored number is the entry's position in its list, so reordering or inserting
 * entries changes what stored settings mean. from() bounds each number by the list it selects
 * from, and properties() reads the channel back from its entry's text.
 */
#include "settings_form.h"

#include <cstdio>
#include <cstdlib>

namespace cormoji {

namespace {

// A selection outside the list, -1 included, falls back to the first entry; the sign is tested
// before the cast, which would turn -1 into a huge count.
int within(int value, std::size_t count) {
    return value >= 0 && static_cast<std::size_t>(value) < count ? value : 0;
}

} // namespace

const std::vector<std::string>& SettingsForm::hardware_choices() {
    static const std::vector<std::string> choices = {"SYSTEC TXR-301 (文字ﾋﾞｼﾞｮﾝU)", "SophiaSystems KC-20W",
                                                     "ﾃｷｽﾄﾌｧｲﾙ moji.txt"};
    return choices;
}

const std::vector<std::string>& SettingsForm::port_choices() {
    static const std::vector<std::string> choices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    return choices;
}

const std::vector<std::string>& SettingsForm::station_choices() {
    static const std::vector<std::string> choices = {"ﾃﾚﾓ日本系", "日経ﾃﾚﾌﾟﾚｽ系"};
    return choices;
}

const std::vector<std::string>& SettingsForm::channel_choices() {
    static const std::vector<std::string> choices = [] {
        std::vector<std::string> list;
        for (int channel = 1; channel <= 62; ++channel) {
            char text[8];
            std::snprintf(text, sizeof text, "%02d", channel);
            list.push_back(text);
        }
        return list;
    }();
    return choices;
}

const std::vector<std::string>& SettingsForm::program_choices() {
    static const std::vector<std::string> choices = {"101-107 (ﾃﾚﾓ日本系)", "801-827,830-833 (日経ﾃﾚﾌﾟﾚｽ系)"};
    return choices;
}

SettingsForm SettingsForm::from(const Properties& p) {
    SettingsForm form;
    form.hardware = within(p.hardware, hardware_choices().size());
    form.port = p.port.empty() ? port_choices().front() : p.port;
    form.station = within(p.station, station_choices().size());
    // Channels count from 1 and entries from 0: channel 13 selects index 12, while 0 and 63 give
    // -1 and 62 and so select the first entry.
    form.channel = within(p.channel - 1, channel_choices().size());
    if (!p.programs.empty())
        form.programs = p.programs;
    else if (p.station >= 0 && static_cast<std::size_t>(p.station) < program_choices().size())
        form.programs = program_choices()[static_cast<std::size_t>(p.station)];
    return form;
}

Properties SettingsForm::properties() const {
    Properties p;
    p.hardware = hardware;
    p.port = port;
    p.station = station;
    // Index 12 reads back as "13" and gives 13; atoi is decimal, so the leading zero of "08" does
    // no harm.
    p.channel = std::atoi(channel_choices()[static_cast<std::size_t>(within(channel, channel_choices().size()))].c_str());
    p.programs = programs;
    return p;
}

} // namespace cormoji
