#pragma once
// The over-reaction list for one date: every listed stock loaded in turn, and each stock whose
// over-reaction falls on ChosenDate listed. Codes up to "1300" (compared as texts) and "1319" are
// passed over.
#include "engine/all_stock_scan.h"

#include <string>
#include <vector>

namespace swellmark {

// A stock's line in the list: Str(found) & ") " & code & " " & name.
std::string found_line(int found, const std::string& code, const std::string& name);
// The lines that end a list with stocks in it, pointing to the wave chart.
inline constexpr const char* ClosingLines[] = {"「５）ＴＷ天底付き", "日足折れ線グラフ」で", "確認してください"};

class OverReactionList : public AllStockScan {
public:
    OverReactionList(SwellState& state, DbIo& db, ScanHooks hooks = {});

    // The window's button. Every press clears the list; a press while the scan runs only asks it
    // to stop (StopAsked). A scan that goes through ends the list with a blank line and either
    // "発生数は０です" or the three lines pointing to the wave chart, and sets the heading.
    ScanOutcome press();
    // " 1) 1301 name", ... as the list box shows them; the progress hook may read them.
    const std::vector<std::string>& lines() const { return lines_; }
    int found() const { return found_; }
    // The heading of a scan that went through; empty before.
    const std::string& heading() const { return heading_; }

private:
    ScanOutcome run() override;

    int found_ = 0;
    std::vector<std::string> lines_;
    std::string heading_;
    DayFloats rates_{};
};

} // namespace swellmark
