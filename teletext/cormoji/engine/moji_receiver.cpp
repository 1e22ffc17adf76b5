/*
 * Drives an import through its stages: open, receive, decode, create and write. The derived class
 * supplies the receiving and leaves the screens in text_; decode replaces them there with price
 * lines, which write_output saves. Each stage reports its starting percentage, and cancellation is
 * checked between stages up to the creation of the file, by an exception that leaves run at once.
 * Names the decoder did not know are put to the user, and their lines are completed or dropped.
 */
#include "moji_receiver.h"

#include <platform/file_io.h>
#include <platform/paths.h>

#include <vantrel/vantrel.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <vector>
#include <unistd.h>

namespace cormoji {

namespace {

// The wait cursor for as long as it lives.
class Busy {
public:
    explicit Busy(MojiUi& ui) : ui_(ui) { ui_.set_busy(true); }
    ~Busy() { ui_.set_busy(false); }

private:
    MojiUi& ui_;
};

std::vector<std::string> split_names(const char* list, int count) {
    std::vector<std::string> names;
    if (!list || count <= 0) return names;
    std::string current;
    for (const char* p = list; *p; ++p) {
        if (*p == ',') {
            names.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    names.push_back(current);
    // The list is cut or padded to the count, so that an index here matches the number after X in
    // the price lines.
    names.resize(static_cast<std::size_t>(count));
    return names;
}

} // namespace

// An unknown line starts with X and the name's position. With the codes 7203 and 0, a line
// starting X0 starts with 7203 instead, and one starting X1 is dropped. Other lines pass
// unchanged.
std::string resolve_unknown_lines(const std::string& lines, const std::vector<int>& codes) {
    std::string out;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        end = end == std::string::npos ? lines.size() : end + 1;
        const std::string line = lines.substr(start, end - start);
        start = end;
        if (line.empty() || line[0] != 'X') {
            out += line;
            continue;
        }
        std::size_t digits = 1;
        long position = 0;
        // At most eight digits are read, so the position stays below 100,000,000 and cannot
        // overflow a long.
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits <= 8)
            position = position * 10 + (line[digits++] - '0');
        if (digits == 1 || position >= static_cast<long>(codes.size()) || codes[static_cast<std::size_t>(position)] <= 0)
            continue;
        char code[16];
        // Short codes are padded with zeros to four digits: 50 becomes 0050.
        std::snprintf(code, sizeof code, "%04d", codes[static_cast<std::size_t>(position)]);
        out += code + line.substr(digits);
    }
    return out;
}

int MojiReceiver::stage_start(int stage) const {
    switch (stage) {
    case Open:
        return stages_[0];
    case Receive:
        return stages_[1];
    case Decode:
        return stages_[2];
    case CreateFile:
        return stages_[3];
    case WriteFile:
        return stages_[4];
    default:
        return stages_[5];
    }
}

void MojiReceiver::cancel_check() {
    // A wait of 0 ms only looks at the event and does not hold up the work.
    if (context_.cancel_event && cancellable() &&
        platform::wait_event(context_.cancel_event, 0) == platform::EventWait::signaled)
        throw CreateStkdatException();
}

void MojiReceiver::notify(int percent, int stage) {
    if (percent != KeepPercent) percent_ = percent;
    if (stage != KeepStage) stage_ = stage;
    if (!context_.progress_message) return;
    // The data manager ignores what is not 0 to 100: a failure is posted as -1.
    const std::uintptr_t wparam = percent_ < 0 ? static_cast<std::uintptr_t>(-1) : static_cast<std::uintptr_t>(percent_);
    platform::PostMessage(context_.progress_window, context_.progress_message, wparam, 0);
}

bool MojiReceiver::convert(int year, int month, int day) {
    // A receiver that has gone beyond the open stage is not run again.
    if (stage_ != Open) return false;
    year_ = year;
    month_ = month;
    day_ = day;
    return run();
}

bool MojiReceiver::run() {
    notify(stage_start(Open), Open);
    if (!open()) {
        notify(-1);
        return false;
    }
    cancel_check();
    notify(stage_start(Receive), Receive);
    if (!receive()) {
        error_flag_ = true;
        notify(-1);
        return false;
    }
    cancel_check();
    notify(stage_start(Decode), Decode);
    if (!decode()) {
        notify(-1);
        return false;
    }
    cancel_check();
    notify(stage_start(CreateFile), CreateFile);
    // From here on the file is finished whatever the user does.
    if (!write_output()) {
        error_flag_ = true;
        notify(-1);
        return false;
    }
    notify(stage_start(Done), Done);
    return true;
}

bool MojiReceiver::write_output() {
    // Made anew, never through a link someone left in its place.
    const int fd = platform::paths::open_private(context_.output_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    notify(stage_start(WriteFile), WriteFile);
    const bool written = platform::write_all(fd, text_);
    // The close comes first in the condition, so it happens even after a failed write, and its own
    // failure counts as well.
    return ::close(fd) == 0 && written;
}

bool MojiReceiver::decode() {
    std::string table;
    MojiText2StkdatArgs args{};
    {
        // The block ends the wait cursor before the user is asked for codes.
        Busy busy(ui());
        const int from = stage_start(Decode), to = stage_start(CreateFile);
        table = context_.settings.name_table([&](std::size_t done, std::size_t count) {
            // With stages at 2 and 98, 50 of 100 names give 2 + 96 x 50 / 100 = 50 percent. The
            // wide type keeps the product from overflowing.
            const int percent = from + static_cast<int>(static_cast<long long>(to - from) * static_cast<long long>(done) /
                                                         static_cast<long long>(count));
            if (percent > percent_) notify(percent);
            cancel_check();
        });
        // The arguments point into text_ and table, so both must stay unchanged until the decoder
        // returns.
        args.screens = text_.data();
        args.station = context_.settings.properties().station;
        args.reserved = 0;
        args.name_table = table.c_str();
        MojiText2StkdatN(&args, static_cast<int>(std::min<std::size_t>(text_.size(), 0x7FFFFFFF)));
    }
    // Both results are owned before the first return, so they are freed on each way out.
    std::unique_ptr<char, void (*)(char*)> lines(args.price_lines, VantrelFree);
    std::unique_ptr<char, void (*)(char*)> unknown(args.unknown_names, VantrelFree);
    year_ = args.year;
    month_ = args.month;
    day_ = args.day;
    if (!lines) return false;
    // The screens are no longer needed and their memory is given back before the questions to the
    // user.
    text_.clear();
    text_.shrink_to_fit();
    const std::vector<std::string> names = split_names(unknown.get(), args.unknown_count);
    std::vector<int> codes(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::optional<int> code = ui().ask_code(context_.progress_window, names[i]);
        // A name without an answer keeps the code 0, which makes resolve_unknown_lines drop its
        // lines.
        if (!code) continue;
        codes[i] = *code;
        context_.settings.register_name(*code, names[i]);
    }
    text_ = resolve_unknown_lines(lines.get(), codes);
    return true;
}

} // namespace cormoji
