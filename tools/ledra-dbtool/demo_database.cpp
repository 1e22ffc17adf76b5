// `ledra-dbtool demo`: a demo database of plausible generated daily prices (deterministic).
//   about 8 years of trading days (weekdays less a fixed set of holidays),
//   an index "1000", 300 stocks (some with ex-rights days, some delisted and replaced by a
//   new code in the same price slot), index futures "1001" (quarterly contracts rolling) with
//   their index under the same code (the stock edition's default favourite), futures "581" and
//   "635" (June and December contracts), index options "8301" (calls and puts at five strikes
//   for the nearest deliveries) with their underlying index "8301"
//   (the spot the option ledger prices them from), futures "512" (bimonthly contracts whose
//   spreads swing, so the spread program's signal search finds signals); beside it the sample
//   chart "移動平均.lqg" of the index with its 25- and 75-day averages, and the futures' trading
//   parameters "futures.ini".
#include "commands.h"
#include "futures_settings.h"
#include "sample_documents.h"

#include <ledra/stock_modify.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace dbtool {

namespace {

using namespace ledra;

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}
    double uniform() { return (rng_() + 0.5) / 4294967296.0; }
    // Close enough to a standard normal for prices, and the same on every machine.
    double normal()
    {
        double s = 0;
        for (int i = 0; i < 12; ++i) s += uniform();
        return s - 6;
    }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::mt19937 rng_;
};

bool is_holiday(Date d)
{
    static const int fixed[][2] = {{1, 1},  {1, 2},  {1, 3},   {2, 11},  {3, 21},  {4, 29},  {5, 3},   {5, 4},
                                   {5, 5},  {7, 20}, {9, 15},  {9, 23},  {10, 10}, {11, 3},  {11, 23}, {12, 23},
                                   {12, 31}};
    for (const auto& f : fixed)
        if (d.month() == f[0] && d.day() == f[1]) return true;
    int wd = d.day_of_week();
    return wd == 0 || wd == 6;
}

double round_to(double x, double tick) { return std::max(tick, std::round(x / tick) * tick); }

double stock_tick(double price) { return price < 3000 ? 1 : (price < 30000 ? 10 : 100); }

// The second Friday of a month: the delivery day of the index contracts.
Date second_friday(int year, int month)
{
    Date d(year, month, 1);
    int fridays = 0;
    for (;; d = d + 1)
        if (d.day_of_week() == 5 && ++fridays == 2) return d;
}

// Every fifth stock trades several times the others' volume, so a search for stocks with a
// large volume (a new condition list's 出来高 > 1000 units) finds some on any day.
double volume_scale(int stock)
{
    return stock % 5 == 2 ? 5 : 1;
}

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// A price of a European option with volatility 25 % and no interest.
double option_price(bool call, double spot, double strike, double days)
{
    double t = std::max(days, 0.5) / 365, v = 0.25 * std::sqrt(t);
    double d1 = (std::log(spot / strike) + v * v / 2) / v, d2 = d1 - v;
    double c = spot * normal_cdf(d1) - strike * normal_cdf(d2);
    return call ? c : c - spot + strike;
}

class DemoWriter {
public:
    DemoWriter() : gen_(19980105) {}
    int run();

private:
    struct Day {
        double open, high, low, close, volume, oi;
        int exr;
    };
    bool name(const std::string& code, const char* text);
    StockIndexRec* insert(const std::string& code, unsigned char market, Date delivery, float strike, int first,
                          int last);
    bool write(StockIndexRec* rec, int first, int last, const std::vector<Day>& days);
    Day bar(double prev, double close, double tick, double volume, double oi, int exr = 0);
    static Day bar(Generator& gen, double prev, double close, double tick, double volume, double oi, int exr);
    int index_of(Date d) const
    {
        auto it = std::lower_bound(days_.begin(), days_.end(), d);
        return static_cast<int>(it - days_.begin());
    }
    int position(int i) const { return Stock::Days - static_cast<int>(days_.size()) + i; }
    bool add_calendar();
    bool add_index();
    bool add_stocks();
    bool add_index_futures();
    // How the contract months of one code stand apart: a carry (a fraction of the price a month
    // to delivery, on average) and a premium of the June contracts over the December ones (in
    // their delivery month).
    struct TermStructure {
        double carry = 0;
        double june_premium = 0;
    };
    bool add_half_year_futures(const std::string& code, const char* text, double start, double tick,
                               const TermStructure& term);
    bool add_options();
    bool add_underlying_index(const std::string& code, unsigned seed, double volume);
    bool add_spread_futures();

    Generator gen_;
    std::vector<Date> days_;
    std::vector<double> index_;
};

bool DemoWriter::name(const std::string& code, const char* text)
{
    StockNameRec rec{};
    rec.code = StockCode(code.c_str());
    std::strncpy(rec.name, text, sizeof rec.name - 1);
    return StockModify::insert_name(rec) >= 0;
}

StockIndexRec* DemoWriter::insert(const std::string& code, unsigned char market, Date delivery, float strike,
                                  int first, int last)
{
    StockIndexRec rec{};
    rec.namepos = static_cast<std::uint16_t>(StockModify::select_name(StockCode(code.c_str())));
    rec.pexp = rec.vexp = 10;
    rec.delivery = delivery;
    rec.first = days_[first];
    rec.last = last < static_cast<int>(days_.size()) - 1 || delivery ? days_[last] : Date();
    rec.strike = strike;
    rec.unit = delivery ? 1 : 1000;
    rec.market = market;
    return StockModify::insert_static(rec);
}

bool DemoWriter::write(StockIndexRec* rec, int first, int last, const std::vector<Day>& days)
{
    if (!rec) return false;
    StockModify s;
    s.select(rec);
    std::vector<P4VE> buffer(Stock::Days);
    for (int i = first; i <= last; ++i) {
        const Day& d = days[i - first];
        RealP4VE real;
        real.open = d.open;
        real.high = d.high;
        real.low = d.low;
        real.close = d.close;
        real.volume = d.volume;
        real.oi = d.oi;
        real.exr = static_cast<std::int16_t>(d.exr);
        s.prepare_modifier(buffer[position(i)], real);
    }
    // One write per instrument: the term's positions only, so slot neighbours keep theirs.
    return Stock::datafile.write_price(buffer.data(), rec->slot, position(first), position(last) + 1,
                                       Stock::calendar.get_next_pos()) > 0;
}

DemoWriter::Day DemoWriter::bar(double prev, double close, double tick, double volume, double oi, int exr)
{
    return bar(gen_, prev, close, tick, volume, oi, exr);
}

DemoWriter::Day DemoWriter::bar(Generator& gen, double prev, double close, double tick, double volume, double oi,
                                int exr)
{
    double open = round_to(prev * (1 + 0.004 * gen.normal()), tick);
    close = round_to(close, tick);
    double high = round_to(std::max(open, close) * (1 + 0.006 * gen.uniform()), tick);
    double low = round_to(std::min(open, close) * (1 - 0.006 * gen.uniform()), tick);
    high = std::max({high, open, close});
    low = std::min({low, open, close});
    return {open, high, low, close, volume, oi, exr};
}

bool DemoWriter::add_calendar()
{
    for (Date d(1998, 1, 5); d <= Date(2005, 12, 30); d = d + 1) {
        if (is_holiday(d)) continue;
        if (StockModify::new_date(d, nullptr, nullptr) < 0) return false;
        days_.push_back(d);
    }
    return true;
}

bool DemoWriter::add_index()
{
    double level = 15000;
    for (std::size_t i = 0; i < days_.size(); ++i) {
        level *= std::exp(0.00005 + 0.012 * gen_.normal());
        level = std::clamp(level, 7000.0, 30000.0);
        index_.push_back(level);
    }
    std::vector<Day> bars;
    double prev = index_[0];
    for (double close : index_) {
        bars.push_back(bar(prev, close, 1, std::round(800 + 400 * gen_.uniform()) * 1000, 0));
        prev = close;
    }
    int last = static_cast<int>(days_.size()) - 1;
    return name("1000", "デモ総合指数") && write(insert("1000", 0, Date(), 0, 0, last), 0, last, bars);
}

bool DemoWriter::add_stocks()
{
    static const char* const first_parts[] = {"東洋", "日本", "大和", "中央", "北海", "山陽", "西部",
                                              "第一", "新光", "三和", "富士", "丸善", "昭和", "太平",
                                              "関東", "九州", "明星", "朝日", "千代田", "瑞穂"};
    static const char* const second_parts[] = {"電機", "製薬", "化学", "鉄鋼", "建設", "商事", "運輸", "食品",
                                               "精工", "紡績", "造船", "電力", "通信", "百貨店", "機械", "石油"};
    int last_day = static_cast<int>(days_.size()) - 1;
    struct Replacement {
        std::string code;
        std::string text;
        int first;
    };
    std::vector<Replacement> replacements;
    for (int k = 0; k < 300; ++k) {
        std::string code = std::to_string(1301 + 27 * k);
        std::string text = std::string(first_parts[k % 20]) + second_parts[(k / 20 + k) % 16];
        unsigned char market = k % 7 == 3 ? 'o' : 't';
        int first = k % 9 == 5 ? 200 + gen_.below(800) : 0; // some listed later
        int last = last_day;
        if (k % 30 == 7) {
            last = first + 300 + gen_.below(900);
            replacements.push_back({std::to_string(1301 + 27 * k + 1), text + "新", last + 5 + gen_.below(20)});
        }
        int split = k % 15 == 4 ? first + 100 + gen_.below(last - first - 100) : -1;
        double price = std::exp(std::log(100.0) + gen_.uniform() * std::log(60.0));
        double beta = 0.5 + gen_.uniform();
        std::vector<Day> bars;
        for (int i = first; i <= last; ++i) {
            double prev = price;
            double market_move = i > 0 ? std::log(index_[i] / index_[i - 1]) : 0;
            price *= std::exp(beta * market_move + 0.015 * gen_.normal());
            price = std::clamp(price, 30.0, 60000.0);
            int exr = 0;
            if (i == split) {
                price /= 2; // a 1:2 split: earlier prices are worth half
                prev /= 2;
                exr = 100;
            }
            double tick = stock_tick(price);
            if (gen_.uniform() < 0.01) {
                bars.push_back({0, 0, 0, 0, 0, 0, exr});
                continue;
            }
            bars.push_back(
                bar(prev, price, tick, std::round((50 + 500 * gen_.uniform()) * volume_scale(k)) * 1000, 0, exr));
        }
        if (!name(code, text.c_str()) || !write(insert(code, market, Date(), 0, first, last), first, last, bars))
            return false;
    }
    for (const auto& r : replacements) {
        double price = 200 + 800 * gen_.uniform();
        std::vector<Day> bars;
        for (int i = r.first; i <= last_day; ++i) {
            double prev = price;
            price = std::clamp(price * std::exp(0.015 * gen_.normal()), 30.0, 60000.0);
            bars.push_back(bar(prev, price, stock_tick(price), std::round(50 + 500 * gen_.uniform()) * 1000, 0));
        }
        if (!name(r.code, r.text.c_str()) ||
            !write(insert(r.code, 't', Date(), 0, r.first, last_day), r.first, last_day, bars))
            return false;
    }
    return true;
}

bool DemoWriter::add_index_futures()
{
    // One name for the code's index and its futures, as the market names both.
    if (!name("1001", "デモ日経平均")) return false;
    // Quarterly contracts, each listed 15 months before its delivery and traded to the day before.
    for (int y = 1998; y <= 2007; ++y) {
        for (int m : {3, 6, 9, 12}) {
            Date delivery = second_friday(y, m);
            int first = index_of(Date(delivery.year(), delivery.month(), 1).backward_month(15));
            int last = index_of(delivery) - 1;
            last = std::min(last, static_cast<int>(days_.size()) - 1);
            if (first > last || delivery < days_[1]) continue;
            std::vector<Day> bars;
            double oi = 0, prev = index_[first];
            for (int i = first; i <= last; ++i) {
                double basis = 1 + 0.0002 * (delivery - days_[i]) / 30.0 + 0.001 * gen_.normal();
                double price = index_[i] * basis;
                double near = std::max(0.0, 1 - (delivery - days_[i]) / 120.0);
                double volume = std::round((100 + 60000 * near * near) * (0.5 + gen_.uniform()));
                oi = std::max(0.0, oi + volume * (near > 0.95 ? -0.5 : 0.3) * gen_.uniform());
                bars.push_back(bar(prev, price, 10, volume, std::round(oi)));
                prev = price;
            }
            if (!write(insert("1001", 0, delivery, 0, first, last), first, last, bars)) return false;
        }
    }
    return true;
}

bool DemoWriter::add_half_year_futures(const std::string& code, const char* text, double start, double tick,
                                       const TermStructure& term)
{
    if (!name(code, text)) return false;
    constexpr double pi = 3.14159265358979;
    std::vector<double> level;
    double x = start;
    for (std::size_t i = 0; i < days_.size(); ++i) level.push_back(x *= std::exp(0.004 * gen_.normal()));
    for (int y = 1998; y <= 2006; ++y) {
        for (int m : {6, 12}) {
            Date delivery(y, m, 20);
            int first = index_of(delivery.backward_month(12));
            int last = std::min(index_of(delivery) - 1, static_cast<int>(days_.size()) - 1);
            if (first > last || delivery < days_[1]) continue;
            // The contract's price over the common level: its carry to delivery, whose cost swings
            // over the year, and its month's premium, which grows as the month nears. Neither
            // draws from the generator, so every other instrument keeps its prices.
            auto price = [&](int i) {
                const double months = (delivery - days_[i]) / 30.0;
                const double carry = term.carry * (1 + 0.5 * std::sin(2 * pi * i / 260.0));
                const double premium = m == 6 ? term.june_premium * std::max(0.0, 1 - months / 12) : 0;
                return level[i] * (1 + carry * months + premium);
            };
            std::vector<Day> bars;
            double prev = price(first);
            for (int i = first; i <= last; ++i) {
                bars.push_back(bar(prev, price(i), tick, std::round(10 + 3000 * gen_.uniform()), 0));
                prev = price(i);
            }
            if (!write(insert(code, 0, delivery, 0, first, last), first, last, bars)) return false;
        }
    }
    return true;
}

bool DemoWriter::add_options()
{
    // The options' code names their underlying index as well (a name is per code).
    if (!name("8301", "デモ指数")) return false;
    // Calls (negative strikes) and puts at five strikes around the index, for the quarterly
    // deliveries, each listed three months before.
    for (int y = 1998; y <= 2006; ++y) {
        for (int m : {3, 6, 9, 12}) {
            Date delivery = second_friday(y, m);
            int first = index_of(Date(delivery.year(), delivery.month(), 1).backward_month(3));
            int last = std::min(index_of(delivery) - 1, static_cast<int>(days_.size()) - 1);
            if (first > last || first >= static_cast<int>(days_.size()) || delivery < days_[1]) continue;
            double atm = std::round(index_[first] / 500) * 500;
            for (int k = -2; k <= 2; ++k) {
                double strike = atm + 500 * k;
                for (bool call : {true, false}) {
                    std::vector<Day> bars;
                    double prev = option_price(call, index_[first], strike, delivery - days_[first]);
                    for (int i = first; i <= last; ++i) {
                        double price = option_price(call, index_[i], strike, delivery - days_[i]);
                        double tick = price < 100 ? 1 : 5;
                        Day d = bar(prev, price, tick, std::round(10 + 2000 * gen_.uniform()), 0);
                        bars.push_back(d);
                        prev = price;
                    }
                    if (!write(insert("8301", 'o', delivery, static_cast<float>(call ? -strike : strike), first, last),
                               first, last, bars))
                        return false;
                }
            }
        }
    }
    return true;
}

bool DemoWriter::add_underlying_index(const std::string& code, unsigned seed, double volume)
{
    // An index listed without delivery under the code of its derivatives, over every day of the
    // calendar: the options are priced from it, the futures follow it and the stock edition
    // charts it. It draws from a generator of its own, so every other instrument keeps the
    // prices it always had.
    Generator gen(seed);
    std::vector<Day> bars;
    double prev = index_[0];
    for (double close : index_) {
        bars.push_back(bar(gen, prev, close, 1, std::round(volume + volume / 2 * gen.uniform()) * 1000, 0, 0));
        prev = close;
    }
    int last = static_cast<int>(days_.size()) - 1;
    return write(insert(code, 0, Date(), 0, 0, last), 0, last, bars);
}

bool DemoWriter::add_spread_futures()
{
    // Bimonthly contracts (even months), each listed a year before its delivery in the middle of
    // the month. A contract's price is the underlying level, a carry growing with the months to
    // its delivery and a slow swing of its own phase: the spread of two contracts swings around
    // its average every two months or so, which is what the spread program's signals trade. Its
    // own generator keeps every other instrument's prices as they were.
    if (!name("512", "デモ金先物")) return false;
    Generator gen(20050512);
    std::vector<double> level;
    double x = 1500;
    for (std::size_t i = 0; i < days_.size(); ++i) level.push_back(x *= std::exp(0.008 * gen.normal()));
    constexpr double pi = 3.14159265358979;
    // The swings run a few days behind the calendar's count: that puts a signal (a closing one)
    // on the calendar's last day, so the search a newcomer runs first, on the date dialog's
    // default of that day alone, lists one.
    constexpr int swing_lag = 3;
    int contract = 0;
    for (int y = 1998; y <= 2006; ++y) {
        for (int m = 2; m <= 12; m += 2, ++contract) {
            Date delivery(y, m, 15);
            int first = index_of(delivery.backward_month(12));
            int last = std::min(index_of(delivery) - 1, static_cast<int>(days_.size()) - 1);
            if (first > last || delivery < days_[1]) continue;
            const double phase = 1.3 * contract;
            auto price = [&](int i) {
                const double months = (delivery - days_[i]) / 30.0;
                return level[i] * (1 + 0.002 * months) + 25 * std::sin(2 * pi * (i - swing_lag) / 45.0 + phase) +
                       0.5 * gen.normal();
            };
            std::vector<Day> bars;
            double prev = price(first), oi = 0;
            for (int i = first; i <= last; ++i) {
                const double close = price(i);
                const double volume = std::round(20 + 2000 * gen.uniform());
                oi = std::max(0.0, oi + volume * (i + 20 > last ? -0.5 : 0.3) * gen.uniform());
                bars.push_back(bar(gen, prev, close, 1, volume, std::round(oi), 0));
                prev = close;
            }
            if (!write(insert("512", 0, delivery, 0, first, last), first, last, bars)) return false;
        }
    }
    return true;
}

int DemoWriter::run()
{
    if (!add_calendar()) return std::cerr << "ledra-dbtool: demo: calendar\n", 1;
    if (!add_index()) return std::cerr << "ledra-dbtool: demo: index\n", 1;
    if (!add_stocks()) return std::cerr << "ledra-dbtool: demo: stocks\n", 1;
    if (!add_index_futures()) return std::cerr << "ledra-dbtool: demo: index futures\n", 1;
    if (!add_half_year_futures("581", "デモ長期国債先物", 135, 0.01, {}))
        return std::cerr << "ledra-dbtool: demo: 581\n", 1;
    // A commodity's months: later ones dearer by the cost of carrying it, the June contracts
    // (a season of short supply) over the December ones.
    if (!add_half_year_futures("635", "デモ商品先物", 1200, 0.5, {0.004, 0.03}))
        return std::cerr << "ledra-dbtool: demo: 635\n", 1;
    if (!add_options()) return std::cerr << "ledra-dbtool: demo: options\n", 1;
    if (!add_underlying_index("8301", 20051230, 600)) return std::cerr << "ledra-dbtool: demo: 8301 index\n", 1;
    if (!add_spread_futures()) return std::cerr << "ledra-dbtool: demo: 512\n", 1;
    if (!add_underlying_index("1001", 20051001, 800)) return std::cerr << "ledra-dbtool: demo: 1001 index\n", 1;
    return 0;
}

} // namespace

int demo(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::cerr << "ledra-dbtool: demo PATH" << std::endl;
        return 2;
    }
    DBWriteLock lock;
    DemoWriter writer;
    if (int code = writer.run()) return code;
    const std::string folder = std::filesystem::path(args[1]).parent_path().string();
    std::string error = write_sample_documents(folder);
    if (error.empty()) error = write_futures_settings(folder);
    if (!error.empty()) return std::cerr << "ledra-dbtool: demo: " << error << "\n", 1;
    return 0;
}

} // namespace dbtool
