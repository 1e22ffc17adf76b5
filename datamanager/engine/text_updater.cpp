#include "engine/text_updater.h"

#include "engine/price_refusal.h"
#include "engine/price_text_reader.h"

#include <platform/paths.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace datamanager {

using ledra::Date;
using ledra::StockModify;

namespace {

// Day records gathered before they are written: enough for runs of several days per
// instrument in a file of a whole market's days, and a bound that does not grow with the file.
constexpr std::size_t most_waiting = 1 << 17;
// What the library keeps to take a failed run back, and the log lines held until their lines are
// committed, are bounded by committing in steps: each commit writes the tables (about 7 MB), so
// the steps are far apart.
constexpr std::size_t most_kept_bytes = std::size_t(16) << 20;
constexpr std::size_t most_notes = 1 << 16;

std::string file_error(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error ? error : EIO) + ")";
}

} // namespace

void TextUpdater::set_source(std::istream* input, Date date, bool register_first) {
    input_ = input;
    date_ = date;
    register_first_ = register_first;
    dated_lines_ = !date;
}

void TextUpdater::log_for_line(long line_number, const std::string& text, bool claims) {
    note(std::to_string(line_number) + " 行目: " + text + "\n", claims);
}

void TextUpdater::note(const std::string& text, bool claims) {
    notes_.push_back({text, claims});
}

void TextUpdater::release_notes(bool committed) {
    for (const Note& n : notes_)
        if (committed || !n.claims) log_text(n.text);
    notes_.clear();
}

std::string TextUpdater::work_file_path(bool* folder_ready) {
    const std::string dir = platform::paths::temp_dir();
    if (folder_ready) *folder_ready = !dir.empty();
    return platform::paths::join(dir.empty() ? platform::paths::temp_dir_path() : dir, "stktmp.txt");
}

std::string TextUpdater::code_text(const ledra::StockProperty& instrument) {
    std::ostringstream text;
    text << instrument.code;
    if (instrument.market) text << '.' << static_cast<char>(instrument.market);
    return text.str();
}

unsigned TextUpdater::run() {
    first_open_line_ = 1;
    last_line_ = 0;
    unsigned rc = import_lines();
    // What the lines read did is committed, unless a write failed on the way: the file then
    // returns to the last commit, and the log says which lines that takes back.
    if (rc != write_failed) {
        const unsigned committed = commit(last_line_ + 1);
        if (committed == ok) return rc;
        rc = committed;
    }
    take_back();
    return rc;
}

unsigned TextUpdater::commit(long next_line) {
    if (unsigned rc = write_waiting()) return rc;
    if (StockModify::commit() < 0) {
        cause_ = file_error("データファイルに書き込めません", StockModify::write_error());
        return write_failed;
    }
    release_notes(true);
    first_open_line_ = next_line;
    return ok;
}

unsigned TextUpdater::commit_when_due(long next_line) {
    if (StockModify::kept_bytes() < most_kept_bytes) return ok;
    return commit(next_line);
}

void TextUpdater::take_back() {
    waiting_.clear();
    selected_.clear();
    if (writer_) writer_->invalidate();
    const bool undone = StockModify::roll_back() == 0;
    // Taken back, the lines' registrations and corrections were never stored: only what the log
    // says of the lines themselves stays.
    release_notes(!undone);
    if (last_line_ < first_open_line_) {
        log_and_show(std::string(undone ? "致命的: " : "致命的: 変更を取り消せませんでした: ") + cause_ + "。");
        return;
    }
    std::ostringstream text;
    text << first_open_line_ << " 行目";
    if (last_line_ > first_open_line_) text << "から " << last_line_ << " 行目まで";
    text << (undone ? "は保存されていません: " : "の変更を取り消せませんでした: ") << cause_ << "。";
    log_and_show(text.str());
}

unsigned TextUpdater::import_lines() {
    if (register_first_) {
        unsigned rc = DayRegisterer::run();
        if (rc) return rc;
    }
    // What came before the lines (a day just registered) is committed on its own, so that it
    // stays whatever becomes of them.
    if (unsigned rc = commit(1)) return rc;
    std::ostringstream status;
    if (date_) status << date_ << " の";
    status << "データを更新しています。";
    show_progress(status, -1);
    if (!input_) return ok;

    std::istream& in = *input_;
    in.seekg(0, std::ios::end);
    std::int64_t total = in.tellg();
    in.seekg(0, std::ios::beg);
    if (total <= 0) total = 1;

    int position = -1;
    if (!dated_lines_) {
        position = ledra::Stock::datepos(date_);
        if (position < 0) {
            std::ostringstream text;
            text << date_ << " は未定義の日付です。";
            log_line(text.str());
            return ok;
        }
    }

    PriceTextReader reader(in);
    std::string line;
    Date position_date = date_;
    for (long i = 1; reader.read_line(line); ++i) {
        if (is_cancelling()) {
            // The lines before this one are committed as the run ends.
            std::ostringstream text;
            text << date_ << " の " << i << " 行目の前で中断\n";
            note(text.str(), false);
            return cancelled;
        }
        // Held log text is bounded too, even for lines that store nothing.
        if (notes_.size() >= most_notes)
            if (unsigned rc = commit(i)) return rc;
        last_line_ = i;
        reader.end_line();
        if (i % 32 == 0) {
            std::int64_t at = reader.consumed();
            if (at > total) at = total;
            show_progress(nullptr, static_cast<int>(at * 100 / total));
        }
        PriceLine parsed;
        switch (PriceTextReader::parse(line, dated_lines_, parsed)) {
        case PriceTextReader::Parse::too_few:
            log_for_line(i, "項目が足りません。", false);
            continue;
        case PriceTextReader::Parse::too_many:
            log_for_line(i, "項目が多すぎます。", false);
            continue;
        case PriceTextReader::Parse::bad_delivery:
            // Nothing is registered or written for it: read as spot or as another day, its
            // prices would land on an instrument the line does not name.
            log_for_line(i,
                         code_text(parsed.instrument) + " 受渡日「" + parsed.delivery_text +
                             "」が日付、限月、00/00/00 のいずれでもないため書き込みませんでした。",
                         false);
            continue;
        case PriceTextReader::Parse::ok:
            break;
        }
        if (dated_lines_) {
            date_ = parsed.date;
            // Lines come day by day: the calendar is looked up when the day changes.
            if (date_ != position_date || position < 0) position = ledra::Stock::datepos(date_);
            position_date = date_;
            if (position < 0) {
                std::ostringstream text;
                text << date_ << " は未定義の日付です。";
                log_for_line(i, text.str(), false);
                continue;
            }
        }
        if (unsigned rc = import_line(i, parsed.instrument, parsed.prices, date_, position)) return rc;
    }
    return ok;
}

void TextUpdater::select_instrument(StockModify& writer, const ledra::StockProperty& instrument) {
    writer.select(instrument);
    if (writer || !instrument.delivery || instrument.delivery.day() != 1) return;
    // "yy/mm" reads as the 1st of the month: the month's contract is meant, and registering
    // another contract for the same month would duplicate it.
    ledra::StockIndexRec* rec = ledra::Stock::select_static(instrument, false);
    if (rec && ledra::Month(rec->delivery) == ledra::Month(instrument.delivery) && rec->market == instrument.market &&
        rec->strike == instrument.strike)
        writer.ledra::Stock::select(rec);
}

unsigned TextUpdater::import_line(long line_number, const ledra::StockProperty& instrument,
                                  const ledra::RealP4VE& prices, Date date, int position) {
    // Refused before anything is registered or written: the stored day stays as it was.
    EncodedDay day;
    switch (refusal_of(instrument, prices, &day)) {
    case Refusal::none:
        break;
    case Refusal::code:
        log_for_line(line_number, "銘柄コードが正しくないため書き込みませんでした。", false);
        return ok;
    case Refusal::price:
        log_for_line(line_number, code_text(instrument) + " 価格が範囲外のため書き込みませんでした。", false);
        return ok;
    case Refusal::volume:
        log_for_line(line_number, code_text(instrument) + " 出来高が範囲外のため書き込みませんでした。", false);
        return ok;
    }
    if (!writer_) writer_ = std::make_unique<StockModify>();
    StockModify* writer = writer_.get();
    select_cached(*writer, instrument);
    if (!*writer) {
        if (unsigned rc = register_instrument(line_number, instrument, date, *writer)) return rc;
    }
    // Checked for every record, not only new ones: spot records of different codes share a
    // price slot, so a day outside the term would overwrite another instrument's day.
    if (writer->last() && writer->last() < date) {
        log_for_line(line_number, "すでに納会しています。", false);
        return ok;
    }
    if (date < writer->first()) {
        log_for_line(line_number, "まだ発会していません。", false);
        return ok;
    }
    return write_prices(day, *writer, position, line_number);
}

TextUpdater::InstrumentKey TextUpdater::key_of(const ledra::StockProperty& instrument) {
    InstrumentKey key{};
    std::memcpy(&key.code, &instrument.code, std::min(sizeof key.code, sizeof instrument.code));
    std::uint32_t strike = 0;
    std::memcpy(&strike, &instrument.strike, sizeof strike);
    key.rest = (static_cast<std::uint64_t>(strike) << 32) | (static_cast<std::uint64_t>(instrument.delivery.value()) << 8) |
               instrument.market;
    return key;
}

void TextUpdater::select_cached(StockModify& writer, const ledra::StockProperty& instrument) {
    const InstrumentKey key = key_of(instrument);
    if (auto found = selected_.find(key); found != selected_.end()) {
        writer.ledra::Stock::select(found->second);
        return;
    }
    select_instrument(writer, instrument);
    if (writer) selected_.emplace(key, writer.index_rec());
}

unsigned TextUpdater::register_instrument(long line_number, const ledra::StockProperty& instrument, Date date,
                                          StockModify& writer) {
    int namepos = StockModify::select_name(instrument.code);
    ledra::StockIndexRec rec{};
    rec.slot = 0;
    // A new name has no records yet, so no record can share a slot with the new one because of
    // it: a position no record holds stands for it until the name is inserted.
    rec.namepos = static_cast<std::uint16_t>(namepos < 0 ? 0xFFFF : namepos);
    rec.pexp = 5;
    rec.vexp = 5;
    rec.delivery = instrument.delivery;
    rec.first = date;
    rec.last = instrument.delivery;
    rec.strike = instrument.strike;
    rec.unit = 1;
    rec.market = instrument.market;
    // The old index futures traded until ten days after the date their delivery was given as.
    if (std::strcmp(instrument.code.c_str(), "635") == 0 && instrument.delivery &&
        instrument.delivery < Date(2009, 5, 1))
        rec.last = instrument.delivery + 10;

    // Registering moves index records and reads and clears price blocks: what waits is written
    // first, and the choices made over the old index are forgotten. Before the file grows,
    // everything done so far is committed: a disk that fills then takes back only this line.
    if (unsigned rc = StockModify::insert_grows_file(rec) ? commit(line_number) : write_waiting()) return rc;
    if (unsigned rc = commit_when_due(line_number)) return rc;
    selected_.clear();
    if (namepos < 0) {
        ledra::StockNameRec name{};
        name.code = instrument.code;
        std::strncpy(name.name, "-- unregistered --", sizeof name.name);
        namepos = StockModify::insert_name(name);
        if (namepos < 0) {
            log_for_line(line_number, "致命的: 登録されている銘柄が多すぎます。", false);
            return no_name_room;
        }
        std::ostringstream text;
        text << "新しい銘柄 " << instrument.code << " が登録されました。";
        log_for_line(line_number, text.str(), true);
        rec.namepos = static_cast<std::uint16_t>(namepos);
    }
    ledra::StockIndexRec* inserted = StockModify::insert_static(rec);
    if (!inserted) {
        writer.invalidate();
        // A file that could not grow (a full disk, a size limit) is no full index: the user
        // must learn which, in the log and the status line.
        if (int error = StockModify::write_error()) {
            cause_ = file_error("データファイルを拡張できません", error);
            const std::string text = std::to_string(line_number) + " 行目: 致命的: " + cause_ + "。";
            note(text + "\n", false);
            show_progress(text.c_str(), -1);
            return write_failed;
        }
        log_for_line(line_number, "致命的: 登録されている銘柄、限月が多すぎます。", false);
        return no_index_room;
    }
    writer.ledra::Stock::select(inserted);
    std::ostringstream text;
    text << "コード " << instrument.code;
    if (instrument.delivery) {
        text << " 受渡日 " << instrument.delivery;
        if (instrument.strike != 0) text << " 権利行使価格 " << instrument.strike;
    } else {
        text << " 現物";
    }
    text << " が登録されました。";
    log_for_line(line_number, text.str(), true);
    return ok;
}

unsigned TextUpdater::write_prices(const EncodedDay& day, StockModify& writer, int position, long line_number) {
    // A position outside the ring (a date lookup's -1) would land on another day's record; the
    // line then changes nothing, its units included.
    if (!writer.index_rec() || position < 0 || position >= ledra::Stock::Days) {
        cause_ = "書き込めませんでした";
        log_for_line(line_number, "書き込めませんでした。中断します。", false);
        return write_failed;
    }
    // The day was encoded when it was checked: what is left of preparing it is its units.
    writer.take_units(day.record);
    using Flags = ledra::RealP4VE;
    const int flags = day.flags;
    if (flags) {
        std::string text = std::to_string(line_number) + " 行目: ";
        if (flags & Flags::Inconsistent) text += "四本値が矛盾しています。\n";
        if (flags & Flags::PriceOverflow)
            text += "価格が桁溢れをおこしました。修正しました。\n";
        else if (flags & Flags::PriceRounded)
            text += "価格が桁落ちしました。修正を試みました。\n";
        if (flags & Flags::VolumeOverflow)
            text += "出来高が桁溢れをおこしました。修正しました。\n";
        else if (flags & Flags::VolumeRounded)
            text += "出来高が桁落ちしました。修正を試みました。\n";
        note(text, true);
    }
    if (waiting_.empty()) waiting_.reserve(most_waiting);
    const auto place = static_cast<std::uint32_t>(writer.index_rec()->slot) * ledra::Stock::Days +
                       static_cast<std::uint32_t>(ledra::Stock::calendar.tpos_to_fpos(position));
    waiting_.push_back({line_number, place, day.record});
    if (waiting_.size() < most_waiting) return ok;
    if (unsigned rc = write_waiting()) return rc;
    return commit_when_due(line_number + 1);
}

unsigned TextUpdater::write_waiting() {
    if (waiting_.empty()) return ok;
    // Line numbers grow, so the last of equal days is the later line's.
    std::sort(waiting_.begin(), waiting_.end(), [](const WaitingDay& a, const WaitingDay& b) {
        return a.place != b.place ? a.place < b.place : a.line < b.line;
    });
    constexpr std::uint32_t days = ledra::Stock::Days;
    long failed_line = 0;
    std::vector<ledra::P4VE> run;
    for (std::size_t i = 0; i < waiting_.size();) {
        const std::uint32_t first = waiting_[i].place;
        long first_line = waiting_[i].line;
        run.clear();
        std::size_t j = i;
        // Consecutive places of one block (a block's last day ends the run).
        while (j < waiting_.size() && waiting_[j].place == first + run.size() &&
               (run.empty() || waiting_[j].place % days != 0)) {
            for (; j + 1 < waiting_.size() && waiting_[j + 1].place == waiting_[j].place; ++j)
                first_line = std::min(first_line, waiting_[j].line);
            first_line = std::min(first_line, waiting_[j].line);
            run.push_back(waiting_[j].record);
            ++j;
        }
        const int size = static_cast<int>(run.size());
        const bool written = ledra::Stock::datafile.modify_prices(static_cast<int>(first / days),
                                                                  static_cast<int>(first % days), run.data(), size) ==
                             size * static_cast<int>(sizeof(ledra::P4VE));
        if (!written && (!failed_line || first_line < failed_line)) failed_line = first_line;
        i = j;
    }
    waiting_.clear();
    if (!failed_line) return ok;
    cause_ = file_error("データファイルに書き込めません", StockModify::write_error());
    log_for_line(failed_line, "書き込めませんでした。中断します。", false);
    return write_failed;
}

} // namespace datamanager
