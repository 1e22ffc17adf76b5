/*
 * The two Ask overrides take the front entry of their queue and return true; on an empty queue
 * they return false and leave the output arguments untouched, like a cancelled dialog. A test
 * therefore fills series and dates before the call that asks, and reads the recorded values
 * afterwards.
 */
#pragma once
// An option ledger's window side with scripted dialogs, recording what the ledger shows.
#include "option_doc.h"

#include <string>
#include <utility>
#include <vector>

namespace chart {

struct ScriptedOptionHost : OptionDocHost {
    std::string title;
    bool modified = false;
    std::vector<std::string> warnings;
    std::vector<std::pair<ledra::StockCode, ledra::Date>> series;
    std::vector<ledra::Date> dates;
    std::vector<int> hints;
    void SetTitle(const std::string& t) override { title = t; }
    void SetModifiedFlag(bool m) override { modified = m; }
    void Warn(const char* text) override { warnings.emplace_back(text); }
    bool AskOptionSeries(ledra::StockCode& code, ledra::Date& delivery) override {
        if (series.empty()) return false;
        code = series.front().first;
        delivery = series.front().second;
        series.erase(series.begin());
        return true;
    }
    bool AskDate(const char*, ledra::Date& date) override {
        if (dates.empty()) return false;
        date = dates.front();
        dates.erase(dates.begin());
        return true;
    }
    // Hints pile up in call order, repeats included; the sender is dropped.
    void UpdateAllViews(const void*, int hint) override { hints.push_back(hint); }
};

} // namespace chart
