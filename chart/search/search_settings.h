#pragma once
// What the search and verification settings dialogs hand to a run and to the batch runner. The
// dialogs hold these structs; the batch tells the two apart by their kind.
#include "model/indicator_catalog.h"

#include <string>

namespace chart {

enum class RunKind { Search, Inspect };

// The entries of the market lists: four markets by name, then a name group's instruments.
enum MarketIndex : int { AllMarkets = 0, JapanMarket = 1, TokyoMarket = 2, USMarket = 3, NameGroupMarket = 4 };

// The order of a search's results.
enum SortOrder : int { SortNoOrder = 0, SortAscendingOrder = 1, SortDescendingOrder = 2 };

// The target of a search.
struct SearchSettings {
    static constexpr RunKind Kind = RunKind::Search;
    int market_index = JapanMarket;
    std::string name_group_path; // "SearchLqn", code page 932
    std::string date_text;
    int sort = SortNoOrder; // a SortOrder
    bool test = false;
    // Set on OK: the date as the search tool's "yy/mm/dd" and the market argument ("all",
    // "Japan", "TSE", "US" or the name-group path).
    std::string search_date;
    std::string market;
};

// A verification's first trade.
enum EntryDirection : int { EntryBuy = 0, EntrySell = 1 };
// When a verification's position closes.
enum HoldRule : int { HoldSameDay = 0, HoldUntilExit = 1 };
// What a verification's results count: per unit traded or per yen invested.
enum ResultUnit : int { ResultPerUnit = 0, ResultPerYen = 1 };

// The settings of a verification.
struct InspectSettings {
    static constexpr RunKind Kind = RunKind::Inspect;
    int direction = EntryBuy; // an EntryDirection
    int hold = HoldSameDay;   // a HoldRule: HoldUntilExit waits for the exit conditions
    std::string exit_path;    // "ExitLqs", code page 932
    int entry_indicator = -1;
    double entry_args[3] = {0, 0, 0};
    int exit_indicator = -1;
    double exit_args[3] = {0, 0, 0};
    std::string first_text;
    std::string last_text;
    bool test = true;
    int market_index = JapanMarket;
    std::string name_group_path;
    double optim_min = 0;
    double optim_max = 0;
    int unit = ResultPerUnit; // a ResultUnit
    double commission = 0;
    double cut_rate = 20;
    double cut_days = 120;
    // Set on OK: the period as "yy/mm/dd" texts and the market argument.
    std::string first_date;
    std::string last_date;
    std::string market;
};

// The settings object of a batch: one of the two, told apart by kind.
struct BatchSettings {
    RunKind kind = RunKind::Search;
    SearchSettings search;
    InspectSettings inspect;
};

// The market argument of a market index; false for another index (the argument stays).
bool MarketArgument(int market_index, const std::string& name_group_path, std::string& market);

} // namespace chart
