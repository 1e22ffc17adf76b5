// Decoding a saved teletext capture of 40 price screens (three records each) against a name
// table of 2,000 codes: the whole conversion of the saved-file receiver, from reading the
// capture and the settings file to writing the price lines.
#include "moji_converter.h"

#include <platform/private_profile.h>
#include <testing/screen_builder.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// An unset or empty TMPDIR falls back to /tmp, so the paths built from this result are never
// relative to an empty folder name.
std::string folder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Names of the table, the first 200 of them on the pages.
std::string name_of(int i) {
    // The hundreds, tens and units digits of i each pick a syllable, so 123 gives カサタ工業. The
    // hundreds digit wraps at 1000, so i and i + 1000 share a name: codes 1000 and 2000 both get
    // アアア工業.
    static const char* const syllables[] = {"ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ", "ワ"};
    return std::string(syllables[i / 100 % 10]) + syllables[i / 10 % 10] + syllables[i % 10] + "工業";
}

void write_files(const std::string& ini, const std::string& capture) {
    std::string table = "[Properties]\r\nHardware=2\r\nStation=1\r\n";
    for (int hundred = 1000; hundred < 3000; hundred += 100) {
        // Each code sits in the section of its own hundred, so 1234 goes under [1200].
        table.append("[").append(std::to_string(hundred)).append("]\r\n");
        for (int code = hundred; code < hundred + 100; ++code)
            table += std::to_string(code) + "=" + name_of(code - 1000) + "\r\n";
    }
    // The temporary stream closes at the end of this statement, and binary mode keeps the \r\n
    // endings as written.
    std::ofstream(ini, std::ios::binary) << table;
    std::ofstream out(capture, std::ios::binary);
    for (int screen = 0; screen < 40; ++screen) {
        testing_support::ScreenBuilder page;
        page.station1_date("25", "03", "06");
        // Records start four rows apart, at 4, 8 and 12, and their name indices run from 0 to 119
        // over the 40 screens.
        for (int record = 0; record < 3; ++record)
            page.station1_two_line(4 + record * 4, name_of((screen * 3 + record) % 200),
                                   {"1010", "1030", "1000", "1020", "12.05"});
        out << page.str();
    }
}

class QuietUi : public cormoji::MojiUi {
public:
    void edit_settings(platform::Handle, const std::string&) override {}
    // Answering with no code keeps the run from waiting on a person.
    std::optional<int> ask_code(platform::Handle, const std::string&) override { return std::nullopt; }
    void show_error(platform::Handle, const std::string&) override {}
};

void BM_DecodeSavedCapture(benchmark::State& state) {
    const std::string ini = folder() + "/bench-CorMoji.ini", capture = folder() + "/bench-moji.txt",
                      output = folder() + "/bench-stktmp.txt";
    // Written before the loop, so creating the input is not timed.
    write_files(ini, capture);
    QuietUi ui;
    for (auto _ : state) {
        // Converter and settings are built anew in each pass, so their construction counts towards
        // the measured time.
        cormoji::MojiConverter converter(ui);
        const cormoji::ImportDate date = converter.convert(output, cormoji::MojiSettings(ini), capture);
        // The day must match the "06" that write_files puts on each page.
        if (date.day != 6) state.SkipWithError("the capture did not convert");
    }
    std::remove(ini.c_str());
    std::remove(capture.c_str());
    std::remove(output.c_str());
}
BENCHMARK(BM_DecodeSavedCapture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
