#pragma once
// The price text import: every way new prices arrive ends here. Each line names an instrument
// and one day's prices; an unknown instrument is registered on the way, and a new day can be
// registered first. Problems with a line are logged with its number.
//
// What the lines do is committed as the run ends, and in steps on the way (before the file grows,
// and when much has been written). A failing write takes the run back to its last commit: the
// database is then what a run of the committed lines alone makes, and the log claims a
// registration or a stored record only once it is committed, naming the lines taken back.
#include "engine/day_registerer.h"
#include "engine/price_refusal.h"

#include <ledra/real_p4ve.h>
#include <ledra/stock_modify.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace datamanager {

class TextUpdater : public DayRegisterer {
public:
    explicit TextUpdater(ProgressSink& sink) : DayRegisterer(sink) {}
    ~TextUpdater() override { wait_worker(); }

    // The input (seekable, not owned) and its date; date 0 means every line carries its own.
    void set_source(std::istream* input, ledra::Date date, bool register_first);

    // Result codes of the import, besides ok and write_failed.
    static constexpr unsigned cancelled = 1, no_name_room = 3, no_index_room = 4;

    // The import itself; the download calls it directly after set_source.
    [[nodiscard]] unsigned run() override;

    // "stktmp.txt" in the private temporary folder: the price text the download and the
    // plug-ins write and the import reads. The path is given even when the folder cannot be
    // made, for the message that names it; `folder_ready` tells whether a file may be opened.
    static std::string work_file_path(bool* folder_ready = nullptr);

protected:
    [[nodiscard]] unsigned import_line(long line_number, const ledra::StockProperty& instrument,
                                       const ledra::RealP4VE& prices, ledra::Date date, int position);
    [[nodiscard]] unsigned register_instrument(long line_number, const ledra::StockProperty& instrument,
                                               ledra::Date date, ledra::StockModify& writer);
    [[nodiscard]] unsigned write_prices(const EncodedDay& day, ledra::StockModify& writer, int position,
                                        long line_number);

private:
    // Selects the instrument's record: exactly, or for a first-of-month delivery ("yy/mm")
    // the contract of that month.
    static void select_instrument(ledra::StockModify& writer, const ledra::StockProperty& instrument);
    // A line of the log about a line of the file; `claims`: it says that something was stored,
    // which holds only once that is committed.
    void log_for_line(long line_number, const std::string& text, bool claims);
    // Log text held until the lines it speaks of are committed or taken back.
    void note(const std::string& text, bool claims);
    // Writes the held text: all of it once committed, else what claims nothing.
    void release_notes(bool committed);
    // Writes what waits and commits everything done; next_line: the first line not yet done.
    [[nodiscard]] unsigned commit(long next_line);
    // The same, once what the library keeps to take changes back grows large.
    [[nodiscard]] unsigned commit_when_due(long next_line);
    // After a failed write: back to the last commit, with a log line naming the lines taken back
    // and the cause.
    void take_back();
    // The code as the line gave it, with its market letter.
    static std::string code_text(const ledra::StockProperty& instrument);

    // The run proper; run adds the writing of what is still waiting.
    [[nodiscard]] unsigned import_lines();
    // The index record of the line's instrument, as select_instrument chose it before: the
    // index only changes when an instrument is registered, which forgets the choices.
    void select_cached(ledra::StockModify& writer, const ledra::StockProperty& instrument);
    // Writes the waiting day records, each run of consecutive days of one instrument at once (a
    // later line's record for the same day wins, as written in order). A failure is logged with
    // the first line whose record it kept from the file.
    [[nodiscard]] unsigned write_waiting();

    struct WaitingDay {
        long line;
        std::uint32_t place; // the price slot times the days of a block, plus the position in it
        ledra::P4VE record;
    };
    struct InstrumentKey {
        std::uint64_t code;
        std::uint64_t rest; // market, delivery, strike
        bool operator==(const InstrumentKey&) const = default;
    };
    struct InstrumentHash {
        std::size_t operator()(const InstrumentKey& k) const { return k.code * 0x9E3779B97F4A7C15ull ^ k.rest; }
    };
    static InstrumentKey key_of(const ledra::StockProperty& instrument);

    std::istream* input_ = nullptr;
    bool register_first_ = false;
    bool dated_lines_ = false;
    // One writer handle for the whole import (it holds a day array of its own).
    std::unique_ptr<ledra::StockModify> writer_;
    std::vector<WaitingDay> waiting_;
    std::unordered_map<InstrumentKey, ledra::StockIndexRec*, InstrumentHash> selected_;
    struct Note {
        std::string text;
        bool claims;
    };
    std::vector<Note> notes_;
    long first_open_line_ = 1; // the first line not committed
    long last_line_ = 0;       // the last line read
    std::string cause_;        // why the last write failed, for the lines taken back
};

} // namespace datamanager
