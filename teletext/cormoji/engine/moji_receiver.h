#pragma once
// A receiver performs one conversion: it opens its source, receives the pages of the programs
// set up, decodes them to screens, turns the screens into price lines, lets the user give codes
// to names the name table lacks, and writes the lines to the file the data manager named. It
// reports progress to the data manager's progress window and watches its cancel event.
#include "moji_settings.h"
#include "moji_ui.h"

#include <platform/handles.h>

#include <array>
#include <cstdint>
#include <string>

namespace cormoji {

// Raised by the cancel check when the user cancelled: the conversion ends without a dialog.
class CreateStkdatException {};

// How long a receiver waits for a tuner: each wait, and how many waits a command gets.
struct Timing {
    int wait_ms = 200;
    int tries = 50;
};

// What a receiver works with, as the import call hands it over.
struct ReceiverContext {
    MojiSettings settings;
    MojiUi* ui = nullptr;
    platform::Handle progress_window = 0;
    unsigned progress_message = 0;
    platform::Handle cancel_event = 0;
    std::string output_path;
    std::string capture_file; // the saved capture "moji.txt"
    Timing timing;
};

class MojiReceiver {
public:
    // Stages as the progress counts them.
    enum Stage { Open = 2, Receive = 3, Decode = 4, CreateFile = 5, WriteFile = 6, Done = 0 };
    // Percent at the start of stages 2, 3, 4, 5, 6 and 0, in that order.
    using StageStarts = std::array<int, 6>;
    static constexpr StageStarts TunerStages = {0, 1, 85, 98, 99, 100};
    // notify() arguments that keep the current value.
    static constexpr int KeepPercent = -2;
    static constexpr int KeepStage = 1;

    MojiReceiver(ReceiverContext context, StageStarts stages) : context_(std::move(context)), stages_(stages) {}
    virtual ~MojiReceiver() = default;
    MojiReceiver(const MojiReceiver&) = delete;
    MojiReceiver& operator=(const MojiReceiver&) = delete;

    // Runs the conversion once: only in stage 2 (a receiver that has run refuses). The date
    // starts as given and becomes the one the pages show. May raise CreateStkdatException.
    bool convert(int year, int month, int day);
    // Cancelling stops the conversion except while the output file is made and written.
    bool cancellable() const { return stage_ != CreateFile && stage_ != WriteFile; }
    // Raises CreateStkdatException when the cancel event is signalled in a cancellable stage.
    void cancel_check();
    // Sends the progress (KeepPercent: the current one again) and moves to the stage.
    void notify(int percent, int stage = KeepStage);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    // The user must see the error dialog.
    bool error_flag() const { return error_flag_; }
    int stage() const { return stage_; }
    int percent() const { return percent_; }
    const std::string& text() const { return text_; }

protected:
    virtual bool open() = 0;
    virtual bool receive() = 0;
    // Screens to price lines, with the names the user gives codes to.
    virtual bool decode();

    int stage_start(int stage) const;
    const ReceiverContext& context() const { return context_; }
    MojiUi& ui() const { return *context_.ui; }

    // The received screens (1,088 bytes each), then the price lines.
    std::string text_;
    bool error_flag_ = false;

private:
    bool run();
    bool write_output();

    ReceiverContext context_;
    const StageStarts stages_;
    int stage_ = Open;
    int percent_ = 0;
    int year_ = 0, month_ = 0, day_ = 0;
};

// The lines of a page reader's output with each "X" line resolved: "X" and the four-digit
// position of an unknown name become the code given for it, a line without one is dropped.
std::string resolve_unknown_lines(const std::string& lines, const std::vector<int>& codes);

} // namespace cormoji
