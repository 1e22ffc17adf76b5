/*
 * Goes through the listed stocks and writes a numbered line for each over-reaction dated
 * ChosenDate. A press empties the lines before start_or_stop(); run() then appends to them stock
 * by stock, so a list can be read while it grows. The heading and closing lines are added only
 * after the whole list has gone through.
 */
#include "engine/over_reaction_list.h"

#include "engine/code_order.h"
#include "engine/number_text.h"
#include "engine/over_reaction.h"
#include "engine/over_reaction_texts.h"

#include <iterator>

namespace swellmark {

std::string found_line(int found, const std::string& code, const std::string& name) {
    return S(found) + ") " + code + " " + name;
}

OverReactionList::OverReactionList(SwellState& state, DbIo& db, ScanHooks hooks)
    : AllStockScan(state, db, std::move(hooks)) {}

ScanOutcome OverReactionList::press() {
    lines_.clear();
    return start_or_stop();
}

ScanOutcome OverReactionList::run() {
    SwellState& s = state_;
    found_ = 0;
    for (int n = 1; n <= s.listed_count(); ++n) {
        const std::string& code = s.ListCodes[n];
        // Once a stop is asked the loop runs out without loading another stock, and the outcome is
        // decided after it.
        if (!scan_takes_code(code, OverReactionScansPassOver) || stop_asked()) continue;
        yield();
        s.ChosenCode = code;
        db_.LoadPrices(s);
        FindOverReactions(s, 0, rates_, [&](int day) {
            if (s.DayDate[day] != s.ChosenDate) return;
            ++found_;
            lines_.push_back(found_line(found_, s.ChosenCode, s.ListNames[n]));
        });
        progress(n);
    }
    if (stop_asked()) return ScanOutcome::Stopped;
    heading_ = list_heading(s);
    lines_.push_back(" ");
    if (found_ == 0) {
        lines_.push_back("発生数は０です");
    } else {
        lines_.insert(lines_.end(), std::begin(ClosingLines), std::end(ClosingLines));
    }
    return ScanOutcome::Completed;
}

} // namespace swellmark
