// The receivers against simulated tuners on pseudo-terminals and against saved captures: what
// goes over the line, what comes out in the price file, what the user is shown and asked, and
// the progress the data manager sees.
#include "kc20w_receiver.h"
#include "moji_converter.h"
#include "moji_file_receiver.h"
#include "moji_texts.h"
#include "receive_buffer.h"

#include <platform/handles.h>
#include <platform/private_profile.h>
#include <testing/moji_page_encoder.h>
#include <testing/screen_builder.h>
#include <testing/simulated_tuner.h>

#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using cormoji::ImportDate;
using cormoji::MojiConverter;
using cormoji::MojiSettings;
using platform::MbAnswer;
using testing_support::MojiPageEncoder;
using testing_support::ScreenBuilder;
using testing_support::SimulatedTuner;
using Model = SimulatedTuner::Model;

// What Glass below has to become in the price file: code, date, a zero, open, high, low, close,
// volume and a last zero, parted by tabs and ended with CR LF. The date field stays 00/00/00 while
// the page's own date comes back as the result of convert().
constexpr const char* GlassLine = "1301\t00/00/00\t0\t1010\t1030\t1000\t1020\t12.05\t0\r\n";

// TMPDIR has to be set in the environment, because a std::string cannot be built from the null
// pointer getenv() gives otherwise.
std::string temp_file(const std::string& name) {
    return std::string(std::getenv("TMPDIR")) + "/" + name;
}

// The user: answers from the test, every dialog and box noted.
class RecordingUi : public cormoji::MojiUi {
public:
    std::vector<std::string> calls;
    // Replies to ask_code(), taken from the front. An empty optional stands for a user who gives
    // no code, and a queue that has run out gives the same answer, so a test that queues nothing
    // declines every name.
    std::deque<std::optional<int>> codes;
    // Replies to message_box(), taken from the front. Once they run out the box gets its default
    // answer, so a box no test planned for does not block the run; it still shows up in calls.
    std::deque<MbAnswer> answers;

    void edit_settings(platform::Handle, const std::string&) override { calls.push_back("settings"); }
    std::optional<int> ask_code(platform::Handle, const std::string& name) override {
        calls.push_back("name " + name);
        if (codes.empty()) return std::nullopt;
        const std::optional<int> code = codes.front();
        codes.pop_front();
        return code;
    }
    void show_error(platform::Handle, const std::string& message) override { calls.push_back("error " + message); }
    MbAnswer message_box(platform::Handle, const platform::MessageBoxRequest& request) override {
        calls.push_back("box " + request.text);
        if (answers.empty()) return platform::default_answer(request);
        const MbAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The data manager's progress window: each percent as it is posted (on the posting thread).
class ProgressWindow {
public:
    // The first function runs each call on the spot, so no message loop is needed. The handler
    // captures this, which is why the window must keep its address and be unregistered before its
    // members go.
    ProgressWindow() {
        handle_ = platform::register_window([](std::function<void()> call) { call(); },
                                            [this](unsigned message, std::uintptr_t wparam, std::intptr_t) {
                                                // 1124 is the message number that
                                                // Receivers::convert() hands to the converter; other
                                                // messages are no progress.
                                                if (message != 1124) return;
                                                // The percent travels in an unsigned parameter.
                                                // Cutting it to 32 signed bits turns 0xFFFFFFFF back
                                                // into the -1 that marks a failed import.
                                                const int percent = static_cast<std::int32_t>(wparam);
                                                std::lock_guard<std::mutex> lock(mutex_);
                                                seen_.push_back(percent);
                                                // This runs with mutex_ still held, so a handler
                                                // must not call seen(): the mutex is not recursive
                                                // and the posting thread would lock itself out.
                                                if (on_percent) on_percent(percent);
                                            });
    }
    ~ProgressWindow() { platform::unregister_window(handle_); }
    platform::Handle handle() const { return handle_; }
    std::vector<int> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    // Set it before convert() starts, since it is read on the posting thread without any check
    // against a later change.
    std::function<void(int)> on_percent;

private:
    std::mutex mutex_;
    std::vector<int> seen_;
    platform::Handle handle_ = 0;
};

// A station-1 page of prices: the date 25/03/06 in its header line, records below.
struct Record {
    std::string name;
    ScreenBuilder::Prices prices;
};
// Puts the records four rows apart from row 4 on, so Glass, Bread and Cake land on rows 4, 8 and
// 12. The result is the decoded screen, which tests write straight into a capture file; a tuner
// needs it encoded by page_of() first.
std::string price_screen(const std::vector<Record>& records) {
    ScreenBuilder screen;
    screen.station1_date("25", "03", "06");
    int row = 4;
    for (const Record& r : records) {
        screen.station1_two_line(row, r.name, r.prices);
        row += 4;
    }
    return screen.str();
}
// Encodes a screen into the blocks a simulated tuner sends, the form add_page() takes.
std::vector<std::uint8_t> page_of(const std::string& screen) {
    MojiPageEncoder page;
    page.screen(screen);
    return page.blocks();
}
std::vector<std::uint8_t> price_page(const std::vector<Record>& records) {
    return page_of(price_screen(records));
}

// Prices are in the order open, high, low, close, volume, and stay text so that the expected line
// can be compared character by character. SetUp() registers this name alone; a test using Bread or
// Cake has to add their codes to the settings file or expect to be asked.
const Record Glass{"ガラス", {"1010", "1030", "1000", "1020", "12.05"}};
const Record Bread{"パン", {"200", "210", "190", "205", "3"}};
const Record Cake{"ケーキ", {"300", "310", "290", "305", "4"}};

// Shared ground of the receiver tests: a test builds a tuner or a capture file, writes the
// settings, calls convert(), then looks at the date, the price file, the user's calls and the
// percents. The settings name the tuner's port, so the tuner has to exist before settings() is
// called.
class Receivers : public ::testing::Test {
protected:
    // Leftovers of an earlier test are removed because the outcome depends on them: a missing
    // capture and an output file that was not written are both things tests check for.
    void SetUp() override {
        ini_ = temp_file("CorMoji.ini");
        capture_ = temp_file("moji.txt");
        output_ = temp_file("stktmp.txt");
        std::remove(ini_.c_str());
        std::remove(capture_.c_str());
        std::remove(output_.c_str());
        event_ = platform::create_event(false, false);
        // Names are kept under a section for the hundred and a key for the code, so 1301 sits in
        // 1300 and 2201 in 2200.
        ASSERT_TRUE(platform::private_profile::write(ini_, "1300", "1301", "ガラス"));
    }
    void TearDown() override { platform::close_event(event_); }

    // Hardware 0 is the TXR-301, 1 the KC20W and 2 the saved capture, which needs neither port nor
    // programs. The assertion at the end leaves just this helper when writing fails; the calling
    // test goes on with a failure noted.
    void settings(int hardware, const std::string& port, const std::string& programs, int channel = 5,
                  int station = 1) {
        cormoji::Properties p;
        p.hardware = hardware;
        p.port = port;
        p.station = station;
        p.channel = channel;
        p.programs = programs;
        ASSERT_TRUE(MojiSettings(ini_).write_properties(p));
    }
    // Runs one whole import with a fresh converter and reads the settings file anew, so settings()
    // has to come first. Tests that expect to run into a time-out pass smaller timings to keep the
    // wait short.
    ImportDate convert(cormoji::Timing timing = {40, 12}) {
        MojiConverter converter(ui_, timing);
        // Setting event_ is how a test cancels the import.
        converter.initialize(progress_.handle(), 1124, event_);
        return converter.convert(output_, MojiSettings(ini_), capture_);
    }
    // A failed or cancelled import is told by -1 in all three fields, not by an exception or a
    // separate flag.
    static bool failed(const ImportDate& date) { return date.year == -1 && date.month == -1 && date.day == -1; }
    // The year is the two digits of the page header, 25, not 2025.
    static bool dated(const ImportDate& date) { return date.year == 25 && date.month == 3 && date.day == 6; }
    // Compares the whole list, so the time-out must be the one thing the user saw. Tests that loop
    // over cases clear ui_.calls first, or an earlier case's error would make this false.
    bool shown_time_out() const {
        return ui_.calls == std::vector<std::string>{std::string("error ") + cormoji::texts::TimeOut};
    }

    std::string ini_, capture_, output_;
    RecordingUi ui_;
    ProgressWindow progress_;
    platform::Handle event_ = 0;
};

TEST_F(Receivers, Txr301CommandsAndItsPriceLine) {
    SimulatedTuner tuner(Model::Txr301);
    ASSERT_TRUE(tuner.ready());
    tuner.add_page(801, 1, price_page({Glass}));
    settings(0, tuner.port(), "801");
    const ImportDate date = convert();
    EXPECT_TRUE(dated(date)) << date.year << "/" << date.month << "/" << date.day;
    // The commands carry their numbers as fixed digits: B05801 is channel 05 and program 801, and
    // E0580101 adds page 01. The first command contains a zero byte, so its length is given;
    // without it the string would end after the carriage return.
    EXPECT_EQ(tuner.commands(), (std::vector<std::string>{std::string("V\r\0", 3), "A05\r", "B05801\r", "C1\r",
                                                          "D05801\r", "E0580101\r"}));
    EXPECT_EQ(testing_support::read_whole_file(output_), GlassLine);
    EXPECT_TRUE(ui_.calls.empty());
}

// A version answer of either length lets the import go on, while a refusal ends in the time-out
// and no date. Each case has its own tuner and so writes its port to the settings again.
TEST_F(Receivers, Txr301VersionAnswers) {
    struct Case {
        int version_length;
        bool refuse;
        bool accepted;
    };
    const Case cases[] = {{1, false, true}, {2, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version_length);
        ui_.calls.clear();
        SimulatedTuner::Knobs knobs;
        knobs.version_length = c.version_length;
        knobs.refuse = c.refuse;
        SimulatedTuner tuner(Model::Txr301, knobs);
        tuner.add_page(801, 1, price_page({Glass}));
        settings(0, tuner.port(), "801");
        const ImportDate date = convert({20, 3});
        EXPECT_EQ(dated(date), c.accepted);
        EXPECT_EQ(failed(date), !c.accepted);
        EXPECT_EQ(shown_time_out(), !c.accepted);
    }
}

TEST_F(Receivers, Kc20wFramesAndItsPriceLine) {
    SimulatedTuner tuner(Model::Kc20w);
    tuner.add_page(801, 1, price_page({Glass}));
    settings(1, tuner.port(), "801");
    const ImportDate date = convert();
    EXPECT_TRUE(dated(date));
    EXPECT_EQ(testing_support::read_whole_file(output_), GlassLine);
    const std::vector<std::string> commands = tuner.commands();
    // Stops here when the tuner got too few commands, since the lines below index into the list.
    ASSERT_GE(commands.size(), 4u);
    // A frame is 02, a two-byte length with the low byte first, the body, then 03. Here the length
    // is 4 and the body 00 0A 02 02. The explicit 8 keeps the zero bytes in the string.
    EXPECT_EQ(commands[0], std::string("\x02\x04\x00\x00\x0A\x02\x02\x03", 8));
    EXPECT_EQ(commands[1], std::string("\x02\x04\x00\x00\x0A\x03\x05\x03", 8));
    EXPECT_EQ(commands[2], std::string("\x02\x04\x00\x00\x0A\x05\x02\x03", 8));
    // A registration is channel, first program and last program, so a single program has the same
    // number twice.
    EXPECT_EQ(tuner.registrations(), (std::vector<SimulatedTuner::Registration>{{5, 801, 801}}));
}

TEST_F(Receivers, Kc20wRegistersRunsOfPrograms) {
    SimulatedTuner tuner(Model::Kc20w);
    settings(1, tuner.port(), "801-827,830-833");
    EXPECT_TRUE(failed(convert({10, 2}))); // the programs have no pages: it gives up
    const std::vector<std::string> commands = tuner.commands();
    ASSERT_GE(commands.size(), 4u);
    // One frame registers both runs. Its length 0E is 14 bytes, from 00 up to the byte before the
    // closing 03. After 07 comes the count of runs, 02, then for each run the channel and two
    // numbers with the low byte first: 05, 0321 (801), 033B (827) and 05, 033E (830), 0341 (833).
    EXPECT_EQ(commands[3], std::string("\x02\x0E\x00\x00\x0A\x07\x02\x05\x21\x03\x3B\x03\x05\x3E\x03\x41\x03\x03", 18));
}

TEST_F(Receivers, Kc20wPageInThreePartsAndTheIndexPage) {
    const std::vector<std::uint8_t> page = price_page({Glass});
    const std::size_t units = page.size() / 22 + 1; // with the page's header unit
    SimulatedTuner::Knobs knobs;
    // Rounds a third of the units up and turns it into bytes: 10 units give parts of 4 units, or
    // 88 bytes, sent as 4, 4 and 2.
    knobs.part_size = (units + 2) / 3 * 22;
    // Rounding up does not give three parts for every size: 4 units would make parts of 2 and so
    // just two of them. The check stops the test if the page ever shrinks to such a size.
    ASSERT_EQ((units + knobs.part_size / 22 - 1) / (knobs.part_size / 22), 3u);
    SimulatedTuner tuner(Model::Kc20w, knobs);
    tuner.add_page(801, 1, page);
    settings(1, tuner.port(), "801");
    EXPECT_TRUE(dated(convert()));
    EXPECT_EQ(testing_support::read_whole_file(output_), GlassLine);
    int with_channel = 0, with_ff = 0;
    for (const std::string& c : tuner.commands()) {
        // Keeps the requests for page 1. Byte 4 is the command, 0C for a page, and byte 8 the page
        // number; the size is tested first so that byte 8 exists.
        if (c.size() < 9 || c[4] != '\x0C' || c[8] != '\x01') continue;
        // The first request for the page carries channel 5 in byte 5 and the two that fetch the
        // remaining parts carry FF there, hence one and two below.
        with_channel += c[5] == '\x05';
        with_ff += c[5] == '\xFF';
    }
    EXPECT_EQ(with_channel, 1);
    EXPECT_EQ(with_ff, 2);
}

TEST_F(Receivers, Kc20wFetchesTheIndexThenEveryPage) {
    SimulatedTuner tuner(Model::Kc20w);
    tuner.add_page(801, 1, price_page({Glass}));
    // Pages 2 and 3 have no date line, so the date of the import has to come from page 1.
    tuner.add_page(801, 2, page_of(ScreenBuilder().station1_two_line(4, "パン", Bread.prices).str()));
    tuner.add_page(801, 3, page_of(ScreenBuilder().station1_two_line(4, "ケーキ", Cake.prices).str()));
    ASSERT_TRUE(platform::private_profile::write(ini_, "2200", "2201", "パン"));
    ASSERT_TRUE(platform::private_profile::write(ini_, "2200", "2202", "ケーキ"));
    settings(1, tuner.port(), "801");
    EXPECT_TRUE(dated(convert()));
    std::vector<int> fetched;
    // The cast matters where char is signed: the index page's FF would otherwise be stored as -1
    // and not match 0xFF.
    for (const std::string& c : tuner.commands())
        if (c.size() > 8 && c[4] == '\x0C') fetched.push_back(static_cast<unsigned char>(c[8]));
    EXPECT_EQ(fetched, (std::vector<int>{0xFF, 1, 2, 3}));
    EXPECT_EQ(testing_support::read_whole_file(output_), std::string(GlassLine) + "2201\t00/00/00\t0\t200\t210\t190\t205\t3\t0\r\n" +
                                      "2202\t00/00/00\t0\t300\t310\t290\t305\t4\t0\r\n");
}

TEST_F(Receivers, RepliesInPiecesAddUp) {
    for (Model model : {Model::Txr301, Model::Kc20w}) {
        SimulatedTuner::Knobs knobs;
        // The tuner sends its replies cut up, so a receiver that took the first bytes it reads for
        // a whole reply would fail here.
        knobs.split = 7;
        SimulatedTuner tuner(model, knobs);
        tuner.add_page(801, 1, price_page({Glass}));
        settings(model == Model::Txr301 ? 0 : 1, tuner.port(), "801");
        EXPECT_TRUE(dated(convert()));
        EXPECT_EQ(testing_support::read_whole_file(output_), GlassLine);
    }
}

TEST_F(Receivers, FailuresShowTheTimeOut) {
    struct Case {
        const char* what;
        Model model;
        SimulatedTuner::Knobs knobs;
        std::string programs;
        int channel;
        std::vector<std::string> commands; // empty: not checked
    };
    // Knobs for the failing tuners: one that does not answer, one that refuses, and one that
    // leaves page 1 out of its list.
    SimulatedTuner::Knobs silent, refusing, no_first_page;
    silent.silent = true;
    refusing.refuse = true;
    no_first_page.unlisted = {1};
    const Case cases[] = {
        {"silent TXR", Model::Txr301, silent, "801", 5, {}},
        {"silent KC", Model::Kc20w, silent, "801", 5, {}},
        {"no programs", Model::Txr301, {}, "", 5, {}},
        {"refused channel", Model::Kc20w, refusing, "801", 5, {}},
        {"page 1 never listed", Model::Txr301, no_first_page, "801", 5, {}},
        // A channel or program too long for its command's digits: the step is never written.
        {"channel 100", Model::Txr301, {}, "801", 100, {std::string("V\r\0", 3)}},
        {"program 1000", Model::Txr301, {}, "1000", 5, {std::string("V\r\0", 3), "A05\r"}},
        {"channel 300", Model::Kc20w, {}, "801", 300, {std::string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.calls.clear();
        SimulatedTuner tuner(c.model, c.knobs);
        tuner.add_page(801, 1, price_page({Glass}));
        // With page 1 unlisted this page is still there, so that case fails for want of page 1 and
        // not because the program is empty.
        tuner.add_page(801, 2, price_page({Glass}));
        // The channel and program too large for a command come from here. Channel 300 does not fit
        // the single byte a KC20W frame has for it, so nothing at all may be sent.
        settings(c.model == Model::Txr301 ? 0 : 1, tuner.port(), c.programs, c.channel);
        EXPECT_TRUE(failed(convert({10, 3})));
        EXPECT_TRUE(shown_time_out());
        if (!c.commands.empty()) {
            // An empty list in the table means the commands are not compared, so a lone empty
            // string is used to say that the tuner must have received none.
            EXPECT_EQ(tuner.commands(), c.commands[0].empty() ? std::vector<std::string>{} : c.commands);
        }
        // seen() gathers the percents of all cases so far; the last one belongs to the case just
        // run.
        EXPECT_EQ(progress_.seen().back(), -1);
    }
}

TEST_F(Receivers, PortThatCannotBeOpenedIsATimeOut) {
    settings(0, "/dev/no-such-tuner", "801");
    EXPECT_TRUE(failed(convert({10, 3})));
    EXPECT_TRUE(shown_time_out());
}

TEST_F(Receivers, OddRepliesAreIgnoredAndBothPagesArrive) {
    // Page 1 holds a cell with a zero byte (a 0x7F in the alphanumeric set) before page 2.
    ScreenBuilder first;
    first.station1_date("25", "03", "06").station1_two_line(4, "ガラス", Glass.prices).cell(16, 30, 0x007F);
    const std::vector<std::uint8_t> page1 = page_of(first.str());
    const std::vector<std::uint8_t> page2 = page_of(ScreenBuilder().station1_two_line(4, "パン", Bread.prices).str());
    ASSERT_TRUE(platform::private_profile::write(ini_, "2200", "2201", "パン"));
    const std::string both = std::string(GlassLine) + "2201\t00/00/00\t0\t200\t210\t190\t205\t3\t0\r\n";

    {
        SCOPED_TRACE("TXR");
        SimulatedTuner tuner(Model::Txr301);
        tuner.add_page(801, 1, page1);
        tuner.add_page(801, 2, page2);
        int lists = 0, firsts = 0;
        // An override that returns nothing leaves the answer to the simulated tuner. Each counter
        // moves just for its own command, because && stops at the first test that fails, so the
        // odd reply is sent once and the next request gets a proper one.
        tuner.set_override([&](const std::string& c) -> std::optional<std::string> {
            // Page numbers that are no BCD or lie outside 1-99; a first page shorter than its header.
            if (c[0] == 'D' && lists++ == 0) return SimulatedTuner::txr_reply("\xAB\x01\xA0\x00\x02");
            if (c == "E0580101\r" && firsts++ == 0) return SimulatedTuner::txr_reply(std::string(30, '\x7F'));
            return std::nullopt;
        });
        settings(0, tuner.port(), "801");
        EXPECT_TRUE(dated(convert()));
        EXPECT_EQ(testing_support::read_whole_file(output_), both);
        // Two requests for page 1 show that the short reply was thrown away and the page asked for
        // again; taking it as the page would leave this at 1.
        EXPECT_EQ(firsts, 2);
    }
    {
        SCOPED_TRACE("KC");
        SimulatedTuner tuner(Model::Kc20w);
        tuner.add_page(801, 1, page1);
        tuner.add_page(801, 2, page2);
        int lists = 0, firsts = 0;
        // Same scheme as for the TXR. The oversized part gives its length as 88 13, low byte
        // first, which is 0x1388 or 5000, but just 21 bytes follow it.
        tuner.set_override([&](const std::string& c) -> std::optional<std::string> {
            if (c.size() > 4 && c[4] == '\x0B' && lists++ == 0)
                return SimulatedTuner::kc_reply(0, std::string("\x05\x96\x00\xFF\x01\x02", 6));
            // A part that claims 5,000 bytes in a reply of 30.
            if (c.size() > 8 && c[4] == '\x0C' && c[8] == '\x01' && firsts++ == 0)
                return SimulatedTuner::kc_reply(0, std::string("\x00\x88\x13", 3) + std::string(21, '\x01'));
            return std::nullopt;
        });
        settings(1, tuner.port(), "801");
        EXPECT_TRUE(dated(convert()));
        EXPECT_EQ(testing_support::read_whole_file(output_), both);
        EXPECT_EQ(firsts, 2);
    }
    {
        SCOPED_TRACE("KC counts beyond their replies");
        // shown_time_out() below compares the complete list of calls, so it has to start empty.
        ui_.calls.clear();
        SimulatedTuner tuner(Model::Kc20w);
        tuner.add_page(801, 1, page1);
        // The length 16 00 is 22 and matches the data here, 12 zeros, C8 and 9 zeros, so the reply
        // is well formed and it is the count, C8 or 200, that must be turned down. It is sent
        // every time, so asking again does not help and the import ends in the time-out.
        tuner.set_override([&](const std::string& c) -> std::optional<std::string> {
            // An index page naming 200 pages: more than a program holds; it cannot complete.
            if (c.size() > 8 && c[4] == '\x0C' && c[8] == '\xFF')
                return SimulatedTuner::kc_reply(0, std::string("\x00\x16\x00", 3) + std::string(12, '\0') + '\xC8' +
                                                       std::string(9, '\0'));
            return std::nullopt;
        });
        settings(1, tuner.port(), "801");
        EXPECT_TRUE(failed(convert({10, 3})));
        EXPECT_TRUE(shown_time_out());
    }
}

TEST_F(Receivers, EmptyPagesAreBlankScreens) {
    // A page whose data is empty decodes to a blank screen (never to a read of a string that
    // is not there): it adds no line, and the other page still counts.
    for (Model model : {Model::Txr301, Model::Kc20w}) {
        SCOPED_TRACE(model == Model::Txr301 ? "TXR" : "KC");
        SimulatedTuner tuner(model);
        tuner.add_page(801, 1, price_page({Glass}));
        tuner.add_page(801, 2, {});
        settings(model == Model::Txr301 ? 0 : 1, tuner.port(), "801");
        EXPECT_TRUE(dated(convert()));
        EXPECT_EQ(testing_support::read_whole_file(output_), GlassLine);
    }
}

TEST_F(Receivers, ListsOfRegistrationsAreCheckedAgainstTheirReply) {
    SimulatedTuner::Knobs full;
    // One entry with a capacity of one makes the tuner full from the start, which leads the
    // receiver to the list of registrations.
    full.registrations = {{7, 100, 110}};
    full.capacity = 1;
    SimulatedTuner tuner(Model::Kc20w, full);
    tuner.add_page(801, 1, price_page({Glass}));
    // The reply's first byte counts 0A, ten entries, and the single one that follows is channel 7
    // with 64 00 (100) to 6E 00 (110). Reading on to the count would run past the end of the
    // reply.
    tuner.set_override([](const std::string& c) -> std::optional<std::string> {
        // A list that counts ten entries and holds one.
        if (c.size() > 5 && c[4] == '\x0A' && c[5] == '\x08')
            return SimulatedTuner::kc_reply(0, std::string("\x0A\x07\x64\x00\x6E\x00", 6));
        return std::nullopt;
    });
    // Yes to both boxes: the full memory and the warning that clearing takes long.
    ui_.answers = {MbAnswer::Yes, MbAnswer::Yes};
    settings(1, tuner.port(), "801");
    EXPECT_TRUE(failed(convert({10, 3})));
    // The two boxes come before the error, so the last call is checked in place of
    // shown_time_out().
    EXPECT_EQ(ui_.calls.back(), std::string("error ") + cormoji::texts::TimeOut);
    // A list that contradicts its own length must not lead to anything being cleared.
    EXPECT_EQ(tuner.registrations(), full.registrations);
}

TEST_F(Receivers, FullRegistrationAsksBeforeClearing) {
    using R = SimulatedTuner::Registration;
    struct Case {
        std::deque<MbAnswer> answers;
        std::vector<std::string> boxes;
        bool imported;
        std::vector<R> registrations;
    };
    const std::string full = std::string("box ") + cormoji::texts::BufferFull;
    const std::string slow = std::string("box ") + cormoji::texts::ClearTakesLong;
    // Two entries belong to channel 5, which the settings use, and one to channel 7. After two
    // times Yes those of channel 5 are gone, the one of channel 7 is kept and 801 takes the freed
    // room. No at the second box returns to the first, which is why the full box appears twice in
    // the middle case.
    const std::vector<R> before = {{7, 100, 110}, {5, 1, 1}, {5, 2, 2}};
    const Case cases[] = {
        {{MbAnswer::No}, {full}, false, before},
        {{MbAnswer::Yes, MbAnswer::No, MbAnswer::No}, {full, slow, full}, false, before},
        {{MbAnswer::Yes, MbAnswer::Yes}, {full, slow}, true, {{7, 100, 110}, {5, 801, 801}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.size());
        ui_.calls.clear();
        ui_.answers = c.answers;
        SimulatedTuner::Knobs knobs;
        knobs.registrations = before;
        knobs.capacity = 3;
        SimulatedTuner tuner(Model::Kc20w, knobs);
        tuner.add_page(801, 1, price_page({Glass}));
        settings(1, tuner.port(), "801");
        const ImportDate date = convert();
        EXPECT_EQ(dated(date), c.imported);
        // Picks out the boxes, because a refused import also notes its time-out error in calls.
        std::vector<std::string> boxes;
        for (const std::string& call : ui_.calls)
            if (call.rfind("box ", 0) == 0) boxes.push_back(call);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(ui_.calls.back() == std::string("error ") + cormoji::texts::TimeOut, !c.imported);
        EXPECT_EQ(tuner.registrations(), c.registrations);
    }
}

TEST_F(Receivers, UnknownNamesAreAskedForAndRegistered) {
    // The stream is a temporary, closed at the end of this statement, so the capture is complete
    // on disk before convert() reads it.
    std::ofstream(capture_, std::ios::binary) << price_screen({Glass, Bread, Cake});
    settings(2, "", "");
    // Bread is given 1301, a code Glass already has, and Cake gets none.
    ui_.codes = {1301, std::nullopt};
    EXPECT_TRUE(dated(convert()));
    EXPECT_EQ(ui_.calls, (std::vector<std::string>{"name パン", "name ケーキ"}));
    // Bread's prices go out under 1301 in a second line, and Cake's line is dropped because its
    // name has no code.
    EXPECT_EQ(testing_support::read_whole_file(output_), std::string(GlassLine) + "1301\t00/00/00\t0\t200\t210\t190\t205\t3\t0\r\n");
    // The new name is added behind the known one after a colon, so both lead to 1301 from then on.
    EXPECT_EQ(platform::private_profile::read(ini_, "1300", "1301"), "ガラス:パン");
    EXPECT_FALSE(platform::private_profile::read(ini_, "1300", "1302"));
}

TEST_F(Receivers, SavedCaptureIsReadByItsSize) {
    // A zero byte inside the first screen does not hide the second.
    ScreenBuilder first;
    first.station1_date("25", "03", "06").station1_two_line(4, "ガラス", Glass.prices).cell(16, 30, 0x007F);
    ASSERT_TRUE(platform::private_profile::write(ini_, "2200", "2201", "パン"));
    std::ofstream(capture_, std::ios::binary)
        << first.str() << ScreenBuilder().station1_two_line(4, "パン", Bread.prices).str();
    settings(2, "", "");
    EXPECT_TRUE(dated(convert()));
    EXPECT_EQ(testing_support::read_whole_file(output_), std::string(GlassLine) + "2201\t00/00/00\t0\t200\t210\t190\t205\t3\t0\r\n");
    const std::vector<int> seen = progress_.seen();
    // The second of two codes in the name table moves the bar half way to 98.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 50, 98, 99, 100}));
}

TEST_F(Receivers, MissingCaptureNamesWhereItWasLookedFor) {
    settings(2, "", "");
    EXPECT_TRUE(failed(convert()));
    EXPECT_EQ(ui_.calls, (std::vector<std::string>{std::string("error ") + cormoji::texts::NoCapture + "\r\n   " +
                                                   capture_}));
    // The bar goes to -1 right after 1: a missing capture fails before any page or name is worked
    // on.
    EXPECT_EQ(progress_.seen(), (std::vector<int>{0, 1, -1}));
}

TEST_F(Receivers, UnknownHardwareIsAnInternalError) {
    // 5 is no hardware the converter knows. It ends in a message box rather than in the time-out a
    // tuner that fails to answer leads to.
    settings(5, "", "801");
    EXPECT_TRUE(failed(convert()));
    EXPECT_EQ(ui_.calls, (std::vector<std::string>{std::string("box ") + cormoji::texts::InternalError}));
}

TEST_F(Receivers, ProgressFollowsThePages) {
    SimulatedTuner tuner(Model::Txr301);
    // All four pages hold the same record, so the name table has one code and the bar goes
    // straight to 98 at the end, with no step between as two codes would give.
    for (int page = 1; page <= 4; ++page)
        tuner.add_page(801, page, price_page({Glass}));
    settings(0, tuner.port(), "801");
    EXPECT_TRUE(dated(convert()));
    // Page 2 of 4 of the only program: 1 + 2 x 84 / 4.
    EXPECT_EQ(progress_.seen(), (std::vector<int>{0, 1, 1, 1, 22, 43, 64, 85, 85, 98, 99, 100}));
}

TEST_F(Receivers, CancelEndsTheReceivingWithoutADialog) {
    SimulatedTuner tuner(Model::Txr301);
    tuner.add_page(801, 1, price_page({Glass}));
    tuner.set_override([this](const std::string& c) -> std::optional<std::string> {
        // The cancel falls in the middle of the exchange. The override still returns nothing, so
        // the tuner answers as usual and the receiver has to notice the event itself.
        if (c[0] == 'D') platform::set_event(event_);
        return std::nullopt;
    });
    settings(0, tuner.port(), "801");
    EXPECT_TRUE(failed(convert()));
    EXPECT_TRUE(ui_.calls.empty());
    // No price file may be left behind; SetUp() removed any older one, so its absence speaks for
    // this run.
    EXPECT_FALSE(std::ifstream(output_).good());
}

TEST_F(Receivers, CancelWhileTheFileIsWrittenIsTooLate) {
    std::ofstream(capture_, std::ios::binary) << price_screen({Glass});
    settings(2, "", "");
    // Sets the cancel event from the posting thread the moment 98 is reported. The import still
    // has to end with its date and a full price file, not a half-written one.
    progress_.on_percent = [this](int percent) {
        if (percent == 98) platform::set_event(event_);
    };
    EXPECT_TRUE(dated(convert()));
    EXPECT_EQ(testing_support::read_whole_file(output_), GlassLine);
}

TEST_F(Receivers, AReceiverRunsOnce) {
    std::ofstream(capture_, std::ios::binary) << price_screen({Glass});
    settings(2, "", "");
    cormoji::ReceiverContext context{MojiSettings(ini_), &ui_, 0, 0, 0, output_, capture_, {}};
    // Built without the converter, so that the stage can be read and the same object run a second
    // time. The second run is refused although the first went well.
    cormoji::MojiFileReceiver receiver(context);
    EXPECT_TRUE(receiver.convert(0, 0, 0));
    EXPECT_EQ(receiver.stage(), cormoji::MojiReceiver::Done);
    EXPECT_FALSE(receiver.convert(0, 0, 0));
}

TEST(ReceiveBuffer, GrowsBySteps) {
    cormoji::ReceiveBuffer buffer;
    EXPECT_EQ(buffer.capacity(), 0x4000u);
    // 0x3E00 bytes leave 512 free in the first 0x4000, so this append must not grow the buffer.
    const std::vector<unsigned char> bytes(0x3E00, 'a');
    buffer.append(bytes.data(), bytes.size());
    EXPECT_EQ(buffer.capacity(), 0x4000u);
    // 1024 bytes do not fit the 512 left, so the capacity goes up by another 0x4000, and the first
    // of them must follow directly on the old contents at 0x3E00.
    const std::vector<unsigned char> chunk(1024, 'b');
    buffer.append(chunk.data(), chunk.size());
    EXPECT_EQ(buffer.capacity(), 0x8000u);
    EXPECT_EQ(buffer.size(), 0x3E00u + 1024u);
    EXPECT_EQ(buffer.contents()[0x3E00], 'b');
    // Appending has set the event, so even a wait of zero succeeds; after reset_event() the wait
    // runs out until more bytes come.
    EXPECT_TRUE(buffer.wait_event(0));
    buffer.reset_event();
    EXPECT_FALSE(buffer.wait_event(10));
    buffer.rewind();
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(ReceiveBuffer, ReaderAndReceiverShareItSafely) {
    // The reader appends (and grows the buffer) while the receiver reads and rewinds it.
    cormoji::ReceiveBuffer buffer;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        // 2000 chunks of 80 are 160,000 bytes, far beyond the first 0x4000, so the buffer can be
        // growing while the loop below copies it.
        const std::vector<unsigned char> chunk(80, 'x');
        for (int i = 0; i < 2000; ++i)
            buffer.append(chunk.data(), chunk.size());
        // Set after the last append, so the loop below does not stop while bytes are still to
        // come.
        done = true;
    });
    std::size_t largest = 0;
    while (!done) {
        const std::vector<unsigned char> in = buffer.contents();
        largest = std::max(largest, in.size());
        // A copy taken halfway through an append or a growth could show bytes that were not
        // written yet; each one must be an x.
        EXPECT_TRUE(std::all_of(in.begin(), in.end(), [](unsigned char c) { return c == 'x'; }));
        // Rewinding now and then makes the reader start over at the front while it is still
        // appending.
        if (in.size() > 50000) buffer.rewind();
    }
    // Join before the last look. If the loop did not run, nothing was rewound and all 160,000
    // bytes are still there; if it did rewind, largest is already above 50,000.
    reader.join();
    // The reader may have finished before the loop above looked even once.
    largest = std::max(largest, buffer.contents().size());
    EXPECT_GT(largest, 0u);
}

// The digits after X are a position in the list of codes. X0000 takes 2201, X0001 finds 0 and is
// dropped, and X0007 lies beyond the two codes and is dropped as well, without a read past the
// list. A line that begins with a real code passes unchanged.
TEST(ResolveUnknownLines, CodesReplaceThePositionOrTheLineGoes) {
    const std::string lines = "1301\t00/00/00\t0\t1\t1\t1\t1\t0\t0\r\nX0000\t00/00/00\t0\t2\t2\t2\t2\t0\t0\r\n"
                              "X0001\t00/00/00\t0\t3\t3\t3\t3\t0\t0\r\nX0007\t00/00/00\t0\t4\t4\t4\t4\t0\t0\r\n";
    EXPECT_EQ(cormoji::resolve_unknown_lines(lines, {2201, 0}),
              "1301\t00/00/00\t0\t1\t1\t1\t1\t0\t0\r\n2201\t00/00/00\t0\t2\t2\t2\t2\t0\t0\r\n");
}

} // namespace
