/*
 * Pair and date questions are answered from queues, front entry first, and an empty queue answers
 * false without touching the output argument. Whatever the ledger reports is stored or counted for
 * the test to read later.
 */
#pragma once
// A spread ledger's window side with scripted dialogs, recording what the ledger shows, and the
// futures pairs the tests choose.
#include "spread_doc.h"

#include <string>
#include <vector>

namespace chart {

struct ScriptedSpreadHost : SpreadDocHost {
    std::string title;
    bool modified = false;
    std::vector<std::string> warnings;
    std::vector<SpreadPairChoice> pairs;
    std::vector<ledra::Date> dates;
    std::vector<int> hints;
    int notices = 0;
    int beeps = 0;
    const void* table = nullptr;
    void SetTitle(const std::string& t) override { title = t; }
    void SetModifiedFlag(bool m) override { modified = m; }
    void Warn(const char* text) override { warnings.emplace_back(text); }
    bool AskFuturesPair(SpreadPairChoice& choice) override {
        if (pairs.empty()) return false;
        choice = pairs.front();
        pairs.erase(pairs.begin());
        return true;
    }
    bool AskDate(const char*, ledra::Date& date) override {
        if (dates.empty()) return false;
        date = dates.front();
        dates.erase(dates.begin());
        return true;
    }
    // Has no queue: the ratio dialog is refused whatever the test sets up.
    bool AskRatio(RatioDlg&) override { return false; }
    void ShowDeliveryChangeNotice() override { ++notices; }
    void Beep() override { ++beeps; }
    void UpdateAllViews(const void*, int hint) override { hints.push_back(hint); }
    // Compares addresses, so a test must store its table's address here first; until then just a
    // null sender matches.
    bool IsLedgerTable(const void* sender) const override { return sender == table; }
};

// Without code2 the choice keeps its default dual and ratios: r1 and r2 are ignored even when
// given.
inline SpreadPairChoice Pair(const char* code1, const char* code2 = nullptr, double r1 = 1, double r2 = 1) {
    SpreadPairChoice c;
    c.code1 = ledra::StockCode(code1);
    if (code2) {
        c.dual = true;
        c.code2 = ledra::StockCode(code2);
        c.ratio1 = r1;
        c.ratio2 = r2;
    }
    return c;
}

} // namespace chart
