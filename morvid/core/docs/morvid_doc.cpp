#include "morvid_doc.h"

#include "morvid_report_doc.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/delivery_time_list.h"
#include "core/data/string_table.h"
#include "core/engine/number_format.h"
#include "core/engine/roll_date.h"
#include "core/engine/tick_code.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <type_traits>

namespace morvid {

namespace {

// The futures trading days of the positions first..last.
void FuturesTradingDates(DocumentHost& host, int first, int last, std::vector<ledra::Date>& dates) {
    for (int p = first; p <= last; ++p) {
        const ledra::Date d = ledra::Stock::date(p);
        if (d && host.profile().IsFuturesTradingDay(d)) dates.push_back(d);
    }
}

// What MakeDays makes a run of rows into: the rows (records of positions from begin on), the
// calendar's date codes, the read's units, and room for the days and their dates.
struct DayRun {
    const ledra::P4VE* records;
    int begin;
    const std::int32_t* codes;
    float price_unit, volume_unit;
    double unit;
    std::int32_t month;
    std::int32_t* dates;
    ContractDay* days;
};

// A row has a day when it has a close and a date, and the day is kept when its bar's close is
// above 0.
inline bool RowHasDay(const DayRun& run, int p) {
    const ledra::P4VE& record = run.records[p - run.begin];
    return record.traded() && run.codes[p];
}
inline void KeepDay(const DayRun& run, int p, const DailyBar& bar, std::size_t& made) {
    if (bar.close > 0) {
        run.days[made] = ContractDay{run.unit, bar.open, bar.high, bar.low, bar.close, 0, bar.volume, run.month};
        run.dates[made++] = run.codes[p];
    }
}

// The days of the rows from..to - 1 after the made ones; the count made. (The run is a copy of its
// own: a day stored may alias anything a reference reads, which each row would then read again.)
std::size_t MakeRun(DayRun run, int from, int to, std::size_t made) {
    DailyBar bar;
    for (int p = from; p < to; ++p) {
        if (!RowHasDay(run, p)) continue;
        hiashi_rows::ReadBar(run.records[p - run.begin], run.price_unit, run.volume_unit, bar);
        KeepDay(run, p, bar, made);
    }
    return made;
}
#if defined(__GNUC__) && defined(__x86_64__)
// The same, two rows converted at once whether they have days or not.
__attribute__((target("avx"))) std::size_t MakeRunInTwos(DayRun run, int from, int to, std::size_t made) {
    DailyBar a, b;
    int p = from;
    for (; p + 1 < to; p += 2) {
        hiashi_rows::ReadTwoBars(run.records[p - run.begin], run.records[p + 1 - run.begin], run.price_unit,
                                 run.volume_unit, a, b);
        if (RowHasDay(run, p)) KeepDay(run, p, a, made);
        if (RowHasDay(run, p + 1)) KeepDay(run, p + 1, b, made);
    }
    return p < to ? MakeRun(run, p, to, made) : made;
}
#endif

} // namespace

std::int32_t WithContractMonth(std::int32_t open_value, ledra::Date month) {
    return ContractOpenValue(OpenValueCode(open_value), month) |
           static_cast<std::int32_t>(static_cast<std::uint32_t>(open_value) & 0xF0000000u);
}

FuturesParameters ToFuturesParameters(const PFuturesParam& param) {
    FuturesParameters out;
    out.tick = param.tick;
    out.multiplier = param.multiplier;
    out.commission = param.fee;
    out.month_cycle = param.overlapChoice;
    out.roll_day = param.overlapDay;
    return out;
}

int PrepareFuturesRun(DocumentHost& host, std::int32_t open_value, const PKizami& step, PStockHiashiData& source,
                      std::vector<ledra::Date>& months, std::vector<ledra::Date>& dates, int& first_position,
                      int& line_count) {
    months.clear();
    dates.clear();
    const int code = OpenValueCode(open_value);
    int end = 0;
    switch (step.mode) {
    case 0: {
        PDeliveryTimeList chain(source.tables());
        chain.SetCodeForRange(code, 0, 8191);
        months = chain.months();
        // A code without traded contracts has no chain to run over.
        if (months.empty()) return 0;
        source.SetOpenValue(WithContractMonth(open_value, months.front()));
        if (!source.IsValid()) return 0;
        first_position = source.GetBegin();
        source.SetOpenValue(WithContractMonth(open_value, months.back()));
        if (!source.IsValid()) return 0;
        end = source.GetEnd();
        line_count = 3;
        break;
    }
    case 1: {
        const ledra::Date month = OpenValueContractMonth(open_value);
        if (!month) return 0;
        months.push_back(month);
        source.SetOpenValue(open_value);
        if (!source.IsValid()) return 0;
        first_position = source.GetBegin();
        end = source.GetEnd();
        break;
    }
    default:
        host.Box("Error! CMorvidDoc:DoMorvid() illegal parameter.");
        return 0;
    }
    FuturesTradingDates(host, first_position, end, dates);
    return 1;
}

int FuturesChainReads::Prepare(DocumentHost& host, std::int32_t open_value, const PKizami& step,
                               PStockHiashiData& source, std::vector<ledra::Date>& months,
                               std::vector<ledra::Date>& dates, int& first_position, int& line_count) {
    return PrepareChain(host, open_value, step, source, months, &dates, first_position, line_count);
}

int FuturesChainReads::Prepare(DocumentHost& host, std::int32_t open_value, const PKizami& step,
                               PStockHiashiData& source, std::vector<ledra::Date>& months, int& first_position,
                               int& line_count) {
    return PrepareChain(host, open_value, step, source, months, nullptr, first_position, line_count);
}

int FuturesChainReads::PrepareChain(DocumentHost& host, std::int32_t open_value, const PKizami& step,
                                    PStockHiashiData& source, std::vector<ledra::Date>& months,
                                    std::vector<ledra::Date>* dates, int& first_position, int& line_count) {
    count_ = found_ = 0;
    other_.held = false;
    if (step.mode != 0) {
        std::vector<ledra::Date> unread;
        return PrepareFuturesRun(host, open_value, step, source, months, dates ? *dates : unread, first_position,
                                 line_count);
    }
    months.clear();
    if (dates) dates->clear();
    // The chain as PDeliveryTimeList::SetCodeForRange lists it over every position, from the
    // same reads of the months, which are then kept.
    const int code = OpenValueCode(open_value);
    const auto& table = source.code_tables().contract_months();
    auto it = table.find(static_cast<std::uint16_t>(code));
    if (!IsFuturesCode(code) || it == table.end()) return 0;
    const std::vector<ledra::Date>& code_months = it->second;
    if (reads_.size() < code_months.size()) reads_.resize(code_months.size());
    std::vector<ContractTerm> terms(code_months.size());
    // The source's rows of each month: its first and last traded positions.
    std::vector<std::pair<int, int>> rows(code_months.size());
    // A month whose whole term a later month of the list also trades is at no position the latest
    // month trading: never in the chain, its days are not made. The months are read from the
    // last, so that the later ones' terms are known.
    auto outlasted = [&terms](std::size_t m) {
        const ContractTerm& term = terms[m];
        if (term.begin > term.end) return true;
        for (std::size_t later = m + 1; later < terms.size(); ++later)
            if (terms[later].begin <= term.begin && term.end <= terms[later].end) return true;
        return false;
    };
    // A month whose instrument's dates all lie within a later month's term is outlasted whatever
    // days it traded: over a plain calendar it is not read. Left without a term, it changes neither
    // the chain nor another month's outlasting, which the later month decides.
    TakeCalendar();
    // The dates of the later months' terms, as each month's term is found.
    std::vector<std::pair<ledra::Date, ledra::Date>> later_terms;
    auto stored_outlasted = [&](const ledra::StockIndexRec* record) {
        if (!record || !plain_calendar_ || !record->last) return false;
        for (const auto& [begin, end] : later_terms)
            if (begin <= record->first && record->last <= end) return true;
        return false;
    };
    // The months' records, found once. A slot holds a code's months one after another: the terms
    // that follow each other in a slot are read in one go when the first of them is read.
    std::vector<ledra::StockIndexRec*> records(code_months.size());
    std::vector<ledra::DataFile::PriceRange> stored_terms;
    for (std::size_t m = 0; m < code_months.size(); ++m) {
        records[m] = source.FindInstrument(WithContractMonth(open_value, code_months[m]));
        if (records[m]) stored_terms.push_back(ledra::Stock::term_range(*records[m]));
    }
    const ledra::DataFile::ReadAhead ahead(ledra::Stock::datafile, std::move(stored_terms));
    for (std::size_t m = code_months.size(); m-- > 0;) {
        Read& read = reads_[m];
        read.month = code_months[m];
        read.held = false;
        const std::int32_t month_value = WithContractMonth(open_value, read.month);
        if (!later_terms.empty() && stored_outlasted(records[m])) continue;
        source.UseFound(month_value, records[m]);
        source.SetOpenValue(month_value, true);
        if (source.IsValid()) {
            rows[m] = {source.GetBegin(), source.GetEnd()};
            if (source.GetBegin() <= source.GetEnd()) {
                const ContractTerm term{std::max(source.GetBegin(), 0),
                                        std::min(source.GetEnd(), ledra::Stock::Days - 1)};
                terms[m] = term;
                if (plain_calendar_ && calendar_codes_[static_cast<std::size_t>(term.begin)] &&
                    calendar_codes_[static_cast<std::size_t>(term.end)])
                    later_terms.emplace_back(ledra::Stock::date(term.begin), ledra::Stock::date(term.end));
            }
        }
        // A month not kept is read again if it is asked for.
        if (!outlasted(m)) Hold(source, read);
    }
    count_ = code_months.size();
    months = ChainOfTerms(code_months, terms);
    if (months.empty()) return 0;
    auto rows_of = [&](ledra::Date month) {
        return rows[static_cast<std::size_t>(std::find(code_months.begin(), code_months.end(), month) -
                                             code_months.begin())];
    };
    first_position = rows_of(months.front()).first;
    const int end = rows_of(months.back()).second;
    line_count = 3;
    if (!dates) return 1;
    // Codes over the same positions have the same trading days: listed once for them.
    if (first_position != dates_first_ || end != dates_last_) {
        trading_dates_.clear();
        FuturesTradingDates(host, first_position, end, trading_dates_);
        dates_first_ = first_position;
        dates_last_ = end;
    }
    *dates = trading_dates_;
    return 1;
}

struct FuturesChainReads::CalendarCodes {
    // The ring they were made from: its dates by slot and the slot of position 0.
    std::vector<ledra::Date> slots;
    int next = 0;
    std::vector<std::int32_t> codes, reached;
    bool plain = true;
};

void FuturesChainReads::TakeCalendar() {
    if (calendar_) return;
    // The same ring gives the same codes: the workers of a batch, and the batches after it while
    // the calendar stays as it is, share the codes made last instead of each making its own.
    static std::mutex lock;
    static std::shared_ptr<const CalendarCodes> last;
    static_assert(std::is_trivially_copyable_v<ledra::Date> && sizeof(ledra::Date) == sizeof(std::uint16_t));
    constexpr int size = ledra::Calendar::Size;
    static_assert(size == ledra::Stock::Days);
    const ledra::Date* slots = ledra::Stock::calendar.dates();
    const int next = ledra::Stock::calendar.get_next_pos();
    {
        const std::lock_guard<std::mutex> held(lock);
        if (last && last->next == next && std::memcmp(last->slots.data(), slots, size * sizeof(ledra::Date)) == 0)
            calendar_ = last;
    }
    if (!calendar_) {
        auto made = std::make_shared<CalendarCodes>();
        made->slots.assign(slots, slots + size);
        made->next = next;
        made->codes.resize(size);
        made->reached.resize(size);
        std::int32_t before = 0;
        for (int p = 0; p < size; ++p) {
            // As ledra::Stock::date(p) reads the ring.
            const std::int32_t code = DateCodeOf(slots[(p + next) % size]);
            made->codes[static_cast<std::size_t>(p)] = code;
            made->reached[static_cast<std::size_t>(p)] = std::max(code, before);
            if (!code) continue;
            if (code <= before || !IsValidDateCode(code)) made->plain = false;
            before = code;
        }
        const std::lock_guard<std::mutex> held(lock);
        last = made;
        calendar_ = std::move(made);
    }
    calendar_codes_ = calendar_->codes.data();
    calendar_reached_ = calendar_->reached.data();
    plain_calendar_ = calendar_->plain;
}

template <class Row> void FuturesChainReads::ForEachDay(const Read& read, int from, Row&& row) const {
    // ForEachBar(true, ..)'s rows that have a close and a date.
    const std::vector<std::uint16_t>& skipped = *skipped_;
    auto skip = std::lower_bound(skipped.begin(), skipped.end(), from);
    // The next position skipped: the positions rise one at a time, so it changes only once met.
    int next_skip = skip != skipped.end() ? *skip : std::numeric_limits<int>::max();
    const std::int32_t* codes = calendar_codes_;
    DailyBar bar;
    const int end = read.begin + static_cast<int>(read.records.size());
    for (int p = from; p < end; ++p) {
        if (p == next_skip) {
            while (skip != skipped.end() && *skip <= p)
                ++skip;
            next_skip = skip != skipped.end() ? *skip : std::numeric_limits<int>::max();
            continue;
        }
        const ledra::P4VE& record = read.records[static_cast<std::size_t>(p - read.begin)];
        if (!record.traded()) continue;
        hiashi_rows::ReadBar(record, read.price_unit, read.volume_unit, bar);
        const std::int32_t date = codes[p];
        if (bar.close == 0 || !date) continue;
        if (!row(date, static_cast<const DailyBar&>(bar))) return;
    }
}

void FuturesChainReads::MakeDays(const Read& read, std::int32_t last, std::int32_t month,
                                 std::vector<std::int32_t>& dates, std::vector<ContractDay>& days) const {
    // ForEachDay's rows made a run at a time between the positions skipped, the days written
    // through pointers into room for the rows dated before last.
    const int begin = read.begin;
    // The dates rise: the rows from the first whose date (or the last date before it) reaches
    // last give no day.
    const std::int32_t* reached = calendar_reached_;
    const int end = static_cast<int>(
        std::lower_bound(reached + begin, reached + begin + static_cast<std::ptrdiff_t>(read.records.size()), last) -
        reached);
    const auto rows = static_cast<std::size_t>(end - begin);
    dates.resize(rows);
    days.resize(rows);
    std::int32_t* out_dates = dates.data();
    ContractDay* out_days = days.data();
    std::size_t made = 0;
    const std::vector<std::uint16_t>& skipped = *skipped_;
    auto skip = std::lower_bound(skipped.begin(), skipped.end(), begin);
    const DayRun run{read.records.data(), begin, calendar_codes_, read.price_unit, read.volume_unit,
                     read.unit,           month, out_dates,       out_days};
    for (int p = begin; p < end; ++p) {
        // The rows up to the next position skipped, which is passed over.
        const int stop = skip != skipped.end() && *skip < end ? *skip : end;
#if defined(__GNUC__) && defined(__x86_64__)
        if (hiashi_rows::AvxRows)
            made = MakeRunInTwos(run, p, stop, made);
        else
#endif
            made = MakeRun(run, p, stop, made);
        p = stop;
        while (skip != skipped.end() && *skip <= p)
            ++skip;
    }
    dates.resize(made);
    days.resize(made);
}

void FuturesChainReads::Hold(PStockHiashiData& source, Read& read) {
    read.held = true;
    read.valid = source.IsValid();
    read.rows = false;
    read.result = 0;
    read.made = false;
    read.first = read.last = 0;
    read.records.clear();
    // A source whose rows could not be dated gives days that do not line up with their dates.
    if (!source.IsValid() || source.GetBegin() < 0) return;
    TakeCalendar();
    skipped_ = &source.code_tables().no_trading_positions();
    const ledra::Stock& stock = source.stock();
    read.begin = source.GetBegin();
    const int end = source.GetEnd() + 1;
    if (stock.is_inbound(read.begin) && stock.is_inbound(end - 1)) {
        read.records.assign(&stock.day(read.begin), &stock.day(end - 1) + 1);
    } else {
        // A row outside the days read is a day not traded.
        for (int p = read.begin; p < end; ++p)
            read.records.push_back(stock.is_inbound(p) ? stock.day(p) : ledra::P4VE{});
    }
    read.rows = true;
    read.price_unit = stock.price_unit();
    read.volume_unit = stock.volume_unit();
    read.unit = ScaleOfPowerCode(stock.index_rec()->pexp);
    ForEachDay(read, read.begin, [&](std::int32_t, const DailyBar&) {
        read.result = 1;
        return false;
    });
    // The first and last days a level can be computed from.
    if (!read.result || !(read.unit > 0) || !std::isfinite(read.unit)) return;
    if (!plain_calendar_) {
        // The days made at once and kept as the engine keeps them.
        read.made = true;
        read.dates.clear();
        read.days.clear();
        const std::int32_t month = DateCode(read.month.year(), read.month.month(), 0);
        ForEachDay(read, read.begin, [&](std::int32_t date, const DailyBar& bar) {
            read.days.push_back(ContractDay{read.unit, bar.open, bar.high, bar.low, bar.close, 0, bar.volume, month});
            read.dates.push_back(date);
            return true;
        });
        CleanContractDays(read.dates, read.days, month);
        if (!read.dates.empty()) {
            read.first = read.dates.front();
            read.last = read.dates.back();
        }
        return;
    }
    // Over a plain calendar every day with a close above 0 is kept.
    ForEachDay(read, read.begin, [&](std::int32_t date, const DailyBar& bar) {
        if (bar.close > 0) read.first = date;
        return !read.first;
    });
    if (!read.first) return;
    // The last from the end: the rows' last day mostly.
    for (int from = end; !read.last && from-- > read.begin;)
        ForEachDay(read, from, [&](std::int32_t date, const DailyBar& bar) {
            if (bar.close > 0) read.last = date;
            return false;
        });
}

FuturesChainReads::Read& FuturesChainReads::Held(PStockHiashiData& source, std::int32_t open_value,
                                                 std::int32_t month) {
    // The month as the engine hands it to a MorvidLoader.
    const ledra::Date asked = DateOfCode(DateCode(DateCodeYear(month), DateCodeMonth(month), 1));
    Read* read = InTable(asked);
    if (!read) {
        read = &other_;
        if (other_.month.year() != asked.year() || other_.month.month() != asked.month()) other_.held = false;
        other_.month = asked;
    }
    if (!read->held) {
        source.SetOpenValue(WithContractMonth(open_value, asked), true);
        Hold(source, *read);
    }
    return *read;
}

FuturesChainReads::Read* FuturesChainReads::InTable(ledra::Date month) {
    auto same = [month](const Read& read) {
        return read.month.year() == month.year() && read.month.month() == month.month();
    };
    // A month is mostly asked again and again: the one found last is looked at first.
    if (found_ < count_ && same(reads_[found_])) return &reads_[found_];
    for (std::size_t m = 0; m < count_; ++m)
        if (same(reads_[m])) {
            found_ = m;
            return &reads_[m];
        }
    return nullptr;
}

int FuturesChainReads::LoadDays(PStockHiashiData& source, std::int32_t open_value, std::int32_t month,
                                std::vector<std::int32_t>& dates, std::vector<ContractDay>& days) {
    dates.clear();
    days.clear();
    const Read& read = Held(source, open_value, month);
    if (!read.result) return 0;
    const double unit = read.unit;
    ForEachDay(read, read.begin, [&](std::int32_t date, const DailyBar& bar) {
        days.push_back(ContractDay{unit, bar.open, bar.high, bar.low, bar.close, 0, bar.volume, month});
        dates.push_back(date);
        return true;
    });
    return dates.empty() ? 0 : 1;
}

ContractReader FuturesChainReads::Reader(PStockHiashiData& source, std::int32_t open_value) {
    ContractReader reader;
    reader.span = [this, &source, open_value](std::int32_t month, std::int32_t& first, std::int32_t& last) {
        const Read& read = Held(source, open_value, month);
        first = read.first;
        last = read.last;
        return read.first ? 1 : 0;
    };
    reader.load = [this, &source, open_value](std::int32_t month, std::int32_t end, std::vector<std::int32_t>& dates,
                                              std::vector<ContractDay>& days) {
        const Read& read = Held(source, open_value, month);
        if (!read.first) return 0;
        if (read.made) {
            const auto kept =
                end ? static_cast<std::size_t>(std::lower_bound(read.dates.begin(), read.dates.end(), end) -
                                               read.dates.begin())
                    : read.dates.size();
            dates.assign(read.dates.begin(), read.dates.begin() + static_cast<std::ptrdiff_t>(kept));
            days.assign(read.days.begin(), read.days.begin() + static_cast<std::ptrdiff_t>(kept));
            return kept ? 1 : 0;
        }
        // Over a plain calendar the rows' days come in date order, one a date: those before the
        // end are the first ones.
        MakeDays(read, end ? end : std::numeric_limits<std::int32_t>::max(), month, dates, days);
        return dates.empty() ? 0 : 1;
    };
    return reader;
}

int FuturesChainReads::ContractBars(PStockHiashiData& source, std::int32_t open_value, ledra::Date month,
                                    ContractDays& days, ContractOpensCloses* bars) {
    const Read* read = month && month.day() == 1 ? &Held(source, open_value, DateCodeOf(month)) : nullptr;
    if (!read || (read->valid && !read->rows)) {
        // Rows that were not kept: read as they stand.
        source.SetOpenValue(WithContractMonth(open_value, month), true);
        if (bars) *bars = ReadOpensCloses(source);
        if (!source.IsValid()) return 0;
        source.FillDatedBarSeries(days.dates, days.open, days.high, days.low, days.close, days.numbers);
        days.unit = source.GetPriceScale();
        return 1;
    }
    if (bars) *bars = ContractOpensCloses{};
    if (!read->valid) return 0;
    // As FillDatedBarSeries and ForEachBar give them: the positions from the first traded day to
    // the last, a day not traded as 0s.
    const int begin = read->begin;
    const auto rows = read->records.size();
    const ledra::P4VE* records = read->records.data();
    const float price_unit = read->price_unit, volume_unit = read->volume_unit;
    auto bar_at = [&](std::size_t i, DailyBar& bar) {
        const ledra::P4VE& record = records[i];
        if (record.traded())
            hiashi_rows::ReadBar(record, price_unit, volume_unit, bar);
        else
            bar.open = bar.high = bar.low = bar.close = bar.volume = 0;
    };
    days.unit = read->unit;
    std::vector<std::int32_t>* series[] = {&days.open, &days.high, &days.low, &days.close, &days.numbers};
    for (auto* out : series) {
        out->clear();
        out->reserve(rows);
    }
    days.dates.clear();
    days.dates.reserve(rows);
    // The days without futures trading left out; when that leaves none, every position undated.
    const std::vector<std::uint16_t>& skipped = source.code_tables().no_trading_positions();
    DailyBar bar;
    for (int pass = 0; pass < 2 && days.open.empty(); ++pass) {
        const bool by_dates = pass == 0;
        auto skip = std::lower_bound(skipped.begin(), skipped.end(), begin);
        for (std::size_t i = 0; i < rows; ++i) {
            const int p = begin + static_cast<int>(i);
            if (by_dates) {
                while (skip != skipped.end() && *skip < p)
                    ++skip;
                if (skip != skipped.end() && *skip == p) continue;
                days.dates.push_back(ledra::Stock::date(p));
            }
            bar_at(i, bar);
            days.open.push_back(bar.open);
            days.high.push_back(bar.high);
            days.low.push_back(bar.low);
            days.close.push_back(bar.close);
            days.numbers.push_back(bar.volume);
        }
    }
    if (bars) TakeOpensCloses(*read, *bars);
    return 1;
}

void FuturesChainReads::TakeOpensCloses(const Read& read, ContractOpensCloses& bars) {
    const auto rows = read.records.size();
    const ledra::P4VE* records = read.records.data();
    const float price_unit = read.price_unit, volume_unit = read.volume_unit;
    bars.begin = read.begin;
    bars.price_scale = read.unit;
    bars.open.resize(rows);
    bars.close.resize(rows);
    DailyBar bar;
    for (std::size_t i = 0; i < rows; ++i) {
        const ledra::P4VE& record = records[i];
        if (record.traded()) {
            hiashi_rows::ReadBar(record, price_unit, volume_unit, bar);
            bars.open[i] = bar.open;
            bars.close[i] = bar.close;
        } else {
            bars.open[i] = bars.close[i] = 0;
        }
    }
}

ContractOpensCloses FuturesChainReads::OpensCloses(PStockHiashiData& source, std::int32_t open_value,
                                                   ledra::Date month) {
    const Read* read = month && month.day() == 1 ? &Held(source, open_value, DateCodeOf(month)) : nullptr;
    if (!read || (read->valid && !read->rows)) {
        // Rows that were not kept: read as they stand.
        source.SetOpenValue(WithContractMonth(open_value, month), true);
        return ReadOpensCloses(source);
    }
    ContractOpensCloses bars;
    if (read->valid) TakeOpensCloses(*read, bars);
    return bars;
}

int FuturesChainReads::KeptOpenClose(PStockHiashiData& source, std::int32_t open_value, ledra::Date month, int position,
                                     std::int32_t& open, std::int32_t& close, double& scale) {
    // Only a month of the table: the room of another serves whichever month is asked next.
    Read* read = month && month.day() == 1 ? InTable(month) : nullptr;
    if (!read) return -1;
    if (!read->held) {
        source.SetOpenValue(WithContractMonth(open_value, month), true);
        Hold(source, *read);
    }
    if (read->valid && !read->rows) return -1;
    open = close = 0;
    scale = read->unit;
    const int i = position - read->begin;
    if (!read->valid || i < 0 || i >= static_cast<int>(read->records.size())) return 0;
    const ledra::P4VE& record = read->records[static_cast<std::size_t>(i)];
    if (!record.traded()) return 0;
    DailyBar bar;
    hiashi_rows::ReadBar(record, read->price_unit, read->volume_unit, bar);
    open = bar.open;
    close = bar.close;
    return open != 0 ? 1 : 0;
}

ContractOpensCloses ReadOpensCloses(PStockHiashiData& source) {
    ContractOpensCloses bars;
    if (source.IsValid()) {
        bars.begin = source.GetBegin();
        // Both series in one pass over the days, each as FillValues fills it.
        const std::size_t days = static_cast<std::size_t>(std::max(source.GetEnd() - bars.begin + 1, 0));
        bars.open.reserve(days);
        bars.close.reserve(days);
        source.ForEachBar(false, [&bars](int, const DailyBar& bar) {
            bars.open.push_back(bar.open);
            bars.close.push_back(bar.close);
        });
        bars.price_scale = source.GetPriceScale(); // known once the prices are read
    }
    return bars;
}

int ReadContractDays(PStockHiashiData& source, ContractDays& days) {
    if (!source.IsValid()) return 0;
    source.FillBarSeries(days.open, days.high, days.low, days.close, days.numbers);
    days.unit = source.GetPriceScale();
    days.dates = source.dates();
    return 1;
}

MorvidLoader MakeContractLoader(std::shared_ptr<const CodeTables> tables, std::int32_t open_value) {
    return [tables = std::move(tables), open_value](ledra::Date month, ContractDays& days) {
        PStockHiashiData source(tables, WithContractMonth(open_value, month));
        return ReadContractDays(source, days);
    };
}

CMorvidDoc::~CMorvidDoc() {
    if (report_) report_->set_method(nullptr);
}

int CMorvidDoc::OpenWithValue(std::int32_t value, PContext* context) {
    if (auto* morvid_context = dynamic_cast<PMorvidContext*>(context)) {
        step_ = morvid_context->step;
        mode_ = step_.mode;
    } else {
        host_.profile().GetKizami(OpenValueCode(value), step_);
        mode_ = OpenValueMode(value);
    }
    if (OpenValueMode(value) == 1 && IsFuturesCode(OpenValueCode(value)) && !OpenValueContractMonth(value)) {
        const ledra::Date month = host_.AskContractMonth(OpenValueCode(value), {});
        if (!month) return 0;
        value = ContractOpenValue(OpenValueCode(value), month);
    }
    if (!CHiashiDoc::OpenWithValue(value, context)) return 0;
    return DoMorvid(step_);
}

int CMorvidDoc::LoadData() {
    if (source_) return 0;
    source_ = std::make_unique<PMorvidStockHiashiData>(tables_, open_value);
    day_data_ = std::make_unique<PStock1DayData>();
    if (IsFuturesCode(OpenValueCode(open_value))) return 1;
    source_->FillValues(VALUE_VOLUME);
    bar_values = source_->values();
    source_->FillValues(VALUE_EXRIGHTS);
    exrights = source_->values();
    source_->FillValues(VALUE_CLOSE);
    source_->GetRealTail(line0, 0);
    maximum = source_->GetMaxValue();
    minimum = source_->GetMinValue();
    begin_ = source_->GetBegin();
    dates_ = source_->dates();
    return 1;
}

std::string CMorvidDoc::StepText(const PKizami& step, const PFuturesParam& param) const {
    const bool futures = IsFuturesCode(OpenValueCode(open_value));
    switch (step.kind) {
    case KIZAMI_FIXED: {
        const std::int32_t first = step.steps.empty() ? 0 : step.steps[0];
        return futures ? FormatText(LoadString(IDS_STEP_FIXED_TICKS), TickToDouble(first))
                       : FormatText(LoadString(IDS_STEP_FIXED), first);
    }
    case KIZAMI_VARIABLE:
        return FormatText(LoadString(IDS_STEP_VARIABLE), step.value);
    default:
        return futures ? FormatText(LoadString(IDS_STEP_STANDARD_TICKS), TickToDouble(param.tick))
                       : std::string(LoadString(IDS_STEP_STANDARD));
    }
}

int CMorvidDoc::DoMorvid(const PKizami& step) {
    const int code = OpenValueCode(open_value);
    if (code == 0) return 0;
    const bool futures = IsFuturesCode(code);
    PFuturesParam param;
    param.code = code;
    if (futures && !host_.profile().GetFuturesParam(param)) {
        host_.Box(std::string(LoadString(IDS_NO_CODE_PROPERTIES)), platform::MbButtons::Ok, platform::MbIcon::Warning);
        return 0;
    }
    WaitCursor wait(host_);
    std::string title = code_tables().FormatOpenValueLabel(
        open_value, futures && OpenValueMode(open_value) == 1 ? LABEL_CONTRACT_MONTH : 0);
    if (futures) {
        title += ' ';
        title += LoadString(IDS_MODE_NAME + step.mode);
    }
    title += ' ';
    title += StepText(step, param);
    title_ = title;

    int ok = 0;
    if (futures) {
        std::vector<ledra::Date> months, dates;
        PMorvidStockHiashiData chain_source(tables_);
        if (!PrepareFuturesRun(host_, open_value, step, chain_source, months, dates, begin_, line_count_)) return 0;
        runner_.UseFuturesEngine();
        FuturesDayTable table;
        if (runner_.SetMorvidParam(step, ToFuturesParameters(param), dates, table, months,
                                   MakeContractLoader(tables_, open_value)))
            ok = runner_.CalcMorvid(MorvidBarCallback());
        line0 = std::move(table.price1);
        line1 = std::move(table.price2);
        month0 = std::move(table.month1);
        month1 = std::move(table.month2);
        bar_values = std::move(table.values);
        dates_ = std::move(dates);
        if (source_) static_cast<PMorvidStockHiashiData&>(*source_).GetDates() = dates_;
        price_scale_ = TickToDouble(param.tick);
        second_scale_ = 1;
    } else {
        ok = runner_.CalcMorvid(step, line0, exrights);
        if (source_) {
            price_scale_ = source_->GetPriceScale();
            second_scale_ = source_->GetVolumeScale();
        }
    }
    if (ok) {
        if (report_) report_->DoMorvid(step);
        return 1;
    }
    host_.Box("Internal Error. CMorvidDoc::DoMorvid() CMorvid::CalcMorvid() failure.");
    return 0;
}

int CMorvidDoc::GetBarState(int bar) const {
    const auto& map = runner_.bar_map();
    if (bar < 0 || bar >= static_cast<int>(map.size()) || map[bar] < 0) return -1;
    int state = 0, thirds = 0;
    runner_.engine().GetState(map[bar], state, thirds);
    return state;
}

int CMorvidDoc::FindRowOfDate(ledra::Date date) const {
    int i = bar_count();
    while (i > 0 && dates_[i - 1] >= date)
        --i;
    return i;
}

bool CMorvidDoc::IsOldLineStart(int bar) const {
    return bar >= 1 && bar < static_cast<int>(month1.size()) && month1[bar] && !month1[bar - 1];
}

void CMorvidDoc::GetRangeLowHigh(std::int32_t& low, std::int32_t& high, int a, int b) const {
    if (IsFuturesCode(OpenValueCode(open_value))) {
        low = high = 0;
        if (a < 0 || b < 0 || a >= bar_count() || b >= bar_count()) return;
        double lo = 0, hi = 0;
        runner_.PriceRange(lo, hi, dates_[a], dates_[b]);
        const double scale = price_scale_ > 0 ? price_scale_ : 1;
        low = static_cast<std::int32_t>(lo / scale + 0.5);
        high = static_cast<std::int32_t>(hi / scale + 0.5);
        return;
    }
    GetLowHigh(open_value, a, b, low, high);
}

std::string CMorvidDoc::FormatPriceText(std::int32_t value) const {
    return ScaledText(value, price_scale_);
}

std::string CMorvidDoc::CloseText(int bar, int line) const {
    const ledra::Date month = (line ? month1 : month0)[bar];
    const double price = (line ? line1 : line0)[bar];
    const double scale = price_scale_ > 0 ? price_scale_ : 1;
    return FormatText("%02d%s 終値 ", month.year() % 100, MonthMark(month.month()).c_str()) +
           ScaledText(static_cast<std::int32_t>(price / scale + 0.5), price_scale_) + " ";
}

std::string CMorvidDoc::RowText(int i) const {
    if (i < 0 || i >= bar_count()) return {};
    const ledra::Date d = dates_[i];
    std::string text = ShortDateText(d.year(), d.month(), d.day()) + " ";
    const bool has0 = i < static_cast<int>(line0.size()) && line0[i] > 0;
    if (has0) {
        if (IsFuturesCode(OpenValueCode(open_value))) {
            if (i < static_cast<int>(line1.size()) && line1[i] > 0) {
                text += "旧線 " + CloseText(i, 1) + "新線 ";
                if (i > 0 && !(line1[i - 1] > 0)) text += "発会 ";
            }
            text += CloseText(i, 0);
        } else {
            text += FormatText("%d ", static_cast<int>(line0[i]));
            std::string ratio;
            if (i < static_cast<int>(exrights.size()) && exrights[i] >= 0 &&
                RatioText(ratio, static_cast<unsigned>(exrights[i])))
                text += "(権利落 " + ratio + ") ";
        }
    }
    if (i < static_cast<int>(bar_values.size()) && bar_values[i] != 0) text += ScaledText(bar_values[i], second_scale_);
    if (has0) {
        const auto& map = runner_.bar_map();
        const int engine_bar = i < static_cast<int>(map.size()) ? map[i] : -1;
        const std::string signal = engine_bar >= 0 && engine_bar < static_cast<int>(runner_.texts().size())
                                       ? runner_.texts()[engine_bar]
                                       : std::string();
        text += " 法示 " + signal;
    }
    return text;
}

std::string CMorvidDoc::GetLineStatus(TextSink*, int line) {
    return RowText(line);
}

void CMorvidDoc::GetCurrentDate(ledra::Date& date) {
    const int bar = chart_ ? chart_->CursorBar() : -1;
    if (bar >= 0 && bar < bar_count()) date = dates_[bar];
}

CBaseDocument* CMorvidDoc::OpenRelatedAtCursor(int template_index, int bar) {
    std::int32_t value = open_value;
    // The contract under the cursor goes into the copy with the window's mode kept, so that the
    // related window offers that contract rather than taking it unasked.
    if (OpenValueMode(value) != 1 && bar >= 0 && bar < static_cast<int>(month0.size()) && month0[bar])
        value = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(WithContractMonth(value, month0[bar])) & 0x0FFFFFFFu) |
            (static_cast<std::uint32_t>(value) & 0xF0000000u));
    return OpenRelated(template_index, value);
}

void CMorvidDoc::RefreshReport() {
    if (report_) report_->Fill(nullptr);
}

int CMorvidDoc::ChangeStep() {
    PKizami copy = step_;
    const int answer = host_.CodeProperties(OpenValueCode(open_value), copy);
    if (answer == 1) {
        PMorvidContext context;
        FillContext(context);
        context.step = copy;
        std::int32_t value = (open_value & 0x0FFFFFFF) | (copy.mode << 28);
        if (copy.mode != 1) value &= ~0x0FFF0000;
        host_.OpenDocument(0, value, &context);
    } else if (answer == 2) {
        if (copy.mode == 1 && !OpenValueContractMonth(open_value)) {
            const ledra::Date month = host_.AskContractMonth(OpenValueCode(open_value), {});
            if (!month) return 0;
            open_value = ContractOpenValue(OpenValueCode(open_value), month);
        }
        step_ = copy;
        DoMorvid(step_);
        if (view_) view_->Refresh();
    }
    return answer;
}

void CMorvidDoc::PrepareContextMenu(TextSink*, std::vector<int>& menu) {
    RemoveCommand(menu, ID_SET_SELECTED);
    RemoveCommand(menu, ID_SET_ALL);
    if (report_) RemoveCommand(menu, ID_REPORT);
    RemoveCommand(menu, ID_MORVID);
    RemoveCommand(menu, ID_SAVE_TEXT);
}

bool CMorvidDoc::OnCommand(int id) {
    switch (id) {
    case ID_MORVID:
    case ID_OTHER_STEP:
        ChangeStep();
        return true;
    case ID_REPORT:
        if (!report_) {
            PMorvidContext context;
            context.document = this;
            host_.OpenDocument(1, open_value, &context);
        }
        return true;
    case ID_CANDLE:
        OpenRelatedAtCursor(3, chart_ ? chart_->CursorBar() : -1);
        return true;
    case ID_SHEET:
        OpenRelatedAtCursor(2, chart_ ? chart_->CursorBar() : -1);
        return true;
    default:
        return CHiashiDoc::OnCommand(id);
    }
}

bool CMorvidDoc::IsCommandEnabled(int id) {
    if (id == ID_REPORT) return report_ == nullptr;
    return CHiashiDoc::IsCommandEnabled(id);
}

void CMorvidDoc::OnCloseDocument() {
    if (report_) {
        CMorvidReportDoc* report = report_;
        report_ = nullptr;
        report->set_method(nullptr);
        host_.CloseDocument(*report);
    }
}

} // namespace morvid
