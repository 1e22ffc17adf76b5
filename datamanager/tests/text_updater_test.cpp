/*
 * Runs text imports and calendar changes against the test database and checks what they leave
 * behind: the log, the sink's progress and status, and closes read back through ledra::Stock. Most
 * import tests hand their text to import_text, which drives a TextUpdater to its end, while the
 * line format is tested directly on PriceTextReader. Cancellation needs the worker stopped at a
 * known line, so that test feeds the updater from GatedInput and starts, cancels and joins it by
 * hand. Several expectations rest on data already there before the import, such as the 415 close
 * of 5401.
 */
#include "engine/day_purger.h"
#include "engine/day_registerer.h"
#include "engine/price_text_reader.h"
#include "engine/text_updater.h"
#include "engine_test_support.h"

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace datamanager {
namespace {

using ledra::Date;
using testing::log_lines;
using testing::RecordingSink;
using testing::run_to_end;

// The stream is declared before the updater, which is given its address, so it is destroyed after
// it. The sink belongs to the caller, who reads it once the run is over. A return of 0 means the
// run ended normally, even if lines were refused.
unsigned import_text(const std::string& text, Date date, bool register_first, RecordingSink& sink) {
    std::istringstream in(text);
    TextUpdater updater(sink);
    updater.set_source(&in, date, register_first);
    return run_to_end(updater);
}

// The default delivery stands for an instrument without one, as a line with 00/00/00 names it.
ledra::StockProperty property(const char* code, Date delivery = Date()) {
    ledra::StockProperty prop;
    prop.set_code(code);
    prop.delivery = delivery;
    return prop;
}

// The close of an instrument (exact delivery) on a day, none without a traded record.
std::optional<float> close_on(const char* code, Date delivery, Date day) {
    auto s = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    s->select(ledra::Stock::select_static(property(code, delivery), true));
    int p = ledra::Stock::datepos(day);
    // The order matters: the position must be valid and the data read before is_inbound, is_traded
    // and c look at the day. An unknown instrument, a day without a position, a failed read and an
    // untraded day all give the same nullopt, so a test expecting it cannot tell them apart.
    if (!*s || p < 0 || !s->read(0, ledra::Stock::Days) || !s->is_inbound(p) || !s->is_traded(p)) return std::nullopt;
    return s->c(p);
}

TEST(TextImport, OneDayImportRegistersTheDayAndLogsEachProblem) {
    // Nine columns are needed and a tenth is optional, so the second line with six is too short
    // and the third with eleven too long. The fourth has its high of 99 below its low of 101.
    const std::string text = "9999 00/00/00 0 100 105 99 104 12000 0\n"
                             "7203 00/00/00 0 100 105 99\n"
                             "7203 00/00/00 0 100 105 99 104 12000 0 0 5\n"
                             "7203 00/00/00 0 100 99 101 100 1000 0\n"
                             "6758 00/00/00 0 70001 70001 70001 70001 1000 0\n"
                             "1001 25/09/12 0 100 105 99 104 12000 0\n"
                             "1001 25/03/04 0 100 105 99 104 12000 0\n"
                             "1001 25/06 0 37300 37400 37200 37350 1000 500\n";
    RecordingSink sink;
    EXPECT_EQ(import_text(text, Date(2025, 3, 6), true, sink), 0u);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               "25/03/06 を登録しています。登録中は中断できません。",
                               "1 行目: 新しい銘柄 9999 が登録されました。",
                               "1 行目: コード 9999 現物 が登録されました。",
                               "2 行目: 項目が足りません。",
                               "3 行目: 項目が多すぎます。",
                               "4 行目: 四本値が矛盾しています。",
                               "5 行目: 価格が桁落ちしました。修正を試みました。",
                               "6 行目: コード 1001 受渡日 25/09/12 が登録されました。",
                               "7 行目: コード 1001 受渡日 25/03/04 が登録されました。",
                               "7 行目: すでに納会しています。",
                               "* 正常終了",
                           }));
    const Date day(2025, 3, 6);
    EXPECT_EQ(ledra::Stock::latest_date(), day);
    EXPECT_EQ(close_on("9999", Date(), day), 104.0f);
    EXPECT_EQ(close_on("7203", Date(), day), 100.0f) << "an inconsistent day is written all the same";
    EXPECT_EQ(close_on("6758", Date(), day), 70000.0f);
    EXPECT_EQ(close_on("1001", Date(2025, 6, 13), day), 37350.0f) << "yy/mm names the month's contract";
    // The reader turns 25/06 into the first of the month; no contract may have been created under
    // that literal date.
    EXPECT_EQ(ledra::Stock::select_static(property("1001", Date(2025, 6, 1)), true), nullptr);
    EXPECT_EQ(close_on("1001", Date(2025, 3, 4), day), std::nullopt);
    auto statuses = sink.statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "25/03/06 のデータを更新しています。"), statuses.end());
}

// The delivery of a line is a day, a contract month or "00/00/00"; anything else refuses the line
// whatever follows, the same on the direct reading and through the library's stream readers.
TEST(PriceLines, DeliveryIsADayAMonthOrNone) {
    using Parse = PriceTextReader::Parse;
    // The delivery is judged before the columns are counted: "1328 05/02/30" alone is
    // bad_delivery, while "1301", with no delivery at all, is too_few. A month without a day
    // becomes its first day, but a day of 00 becomes the month's last, so 06/02/00 is read as
    // 2006/02/28.
    struct Case {
        const char* line;
        bool dated;
        Parse parse;
        Date delivery;       // when read
        const char* refused; // the word named when refused
    } cases[] = {
        {"1301 00/00/00 0 1 2 3 4 5 6", false, Parse::ok, Date(), ""},
        {"1001 06/03 0 1 2 3 4 5 7", false, Parse::ok, Date(2006, 3, 1), ""},
        {"1001 06/03/10 0 1e3 1e3 1e3 1e3 5 7", false, Parse::ok, Date(2006, 3, 10), ""},
        {"1001 2006-03-10 0 1 2 3 4 5 7", false, Parse::ok, Date(2006, 3, 10), ""},
        {"1001 06/02/00 0 1 2 3 4 5 7", false, Parse::ok, Date(2006, 2, 28), ""},
        {"05/12/30 1001 06/03 0 1 2 3 4 5 7", true, Parse::ok, Date(2006, 3, 1), ""},
        {"1301 99/99/99 0 1 2 3 4 5 6", false, Parse::bad_delivery, Date(), "99/99/99"},
        {"1328 05/02/30 0 1 2 3 4 5 6", false, Parse::bad_delivery, Date(), "05/02/30"},
        {"1328 05/02/30", false, Parse::bad_delivery, Date(), "05/02/30"},
        {"1328 05/02/30 0 1 2 3 4 5 6 7 8", false, Parse::bad_delivery, Date(), "05/02/30"},
        {"1328 05/13 0 1 2 3 4 5 6", false, Parse::bad_delivery, Date(), "05/13"},
        {"1328 2006/13/10 0 1e3 1e3 1e3 1e3 5 7", false, Parse::bad_delivery, Date(), "2006/13/10"},
        {"1328 06/03/10x 0 1 2 3 4 5 6", false, Parse::bad_delivery, Date(), "06/03/10x"},
        {"1301 0 0 1 2 3 4 5 6", false, Parse::bad_delivery, Date(), "0"},
        {"1301 00/00 0 1 2 3 4 5 6", false, Parse::bad_delivery, Date(), "00/00"},
        {"05/12/30 1301 99/99/99 0 1 2 3 4 5 6", true, Parse::bad_delivery, Date(), "99/99/99"},
        {"2005-12-30 1301 abc 0 1e3 1e3 1e3 1e3 5 6", true, Parse::bad_delivery, Date(), "abc"},
        {"1301", false, Parse::too_few, Date(), ""},
    };
    for (const Case& c : cases) {
        for (bool streams : {false, true}) {
            // A fresh line for each reading keeps values of the previous one from hiding a field
            // left unset.
            PriceLine line;
            const Parse parse = streams ? PriceTextReader::parse_by_streams(c.line, c.dated, line)
                                        : PriceTextReader::parse(c.line, c.dated, line);
            EXPECT_EQ(parse, c.parse) << c.line << (streams ? " (streams)" : "");
            if (parse == Parse::ok) {
                EXPECT_EQ(line.instrument.delivery, c.delivery) << c.line;
                EXPECT_EQ(line.prices.exr, 0) << c.line << ": no ex-rights column, no ex-rights event";
            }
            if (parse == Parse::bad_delivery) {
                EXPECT_EQ(line.delivery_text, c.refused) << c.line;
            }
        }
    }
}

TEST(TextImport, LinesAreCutAt255CharactersAndEndAtAnEmptyLine) {
    const Date day(2025, 3, 5);
    struct Case {
        const char* name;
        std::string text;
        std::optional<float> close_9501, close_5401;
    };
    std::string long_line = "7203 00/00/00 0 2540 2580 2520 2561 40000 0";
    // Padding to exactly 255 puts the extra words past the cut. Were they read, the line would
    // have thirteen columns and the log a complaint; were they taken for a line of their own, the
    // log would show that as well.
    long_line.resize(255, ' ');
    long_line += " 99 beyond the cut";
    // The cases share one database, so each writes a different close for 9501 (777, 778, 779) and
    // cannot pass on the value of an earlier one. A 5401 line that was wrongly read would turn 415
    // into 999.
    const Case cases[] = {
        {"long line", long_line + "\n9501 00/00/00 0 510 800 500 777 10000 0\n", 777.0f, 415.0f},
        {"empty third line",
         "7203 00/00/00 0 1 1 1 1 1 0\n9501 00/00/00 0 510 800 500 778 10000 0\n\n"
         "5401 00/00/00 0 1 1000 1 999 1 0\n",
         778.0f, 415.0f},
        {"empty third line, CR LF",
         "7203 00/00/00 0 1 1 1 1 1 0\r\n9501 00/00/00 0 510 800 500 779 10000 0\r\n\r\n"
         "5401 00/00/00 0 1 1000 1 999 1 0\r\n",
         779.0f, 415.0f},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(import_text(c.text, day, false, sink), 0u) << c.name;
        EXPECT_EQ(log_lines(), std::vector<std::string>{"* 正常終了"}) << c.name;
        EXPECT_EQ(close_on("9501", Date(), day), c.close_9501) << c.name;
        EXPECT_EQ(close_on("5401", Date(), day), c.close_5401) << c.name;
    }
}

TEST(TextImport, ProgressEvery32Lines) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "7203 00/00/00 0 2540 2580 2520 2560 40000 0\n";
    RecordingSink sink;
    EXPECT_EQ(import_text(text, Date(2025, 3, 5), false, sink), 0u);
    EXPECT_EQ(sink.percents(), (std::vector<int>{32, 64, 96, 100}));
}

TEST(TextImport, DaysAndTermsOutsideTheCalendar) {
    struct Case {
        const char* name;
        std::string text;
        Date date;
        std::vector<std::string> log;
    };
    // An empty date means that each line brings its own. A bad date in a line is logged with the
    // line's number, and 25/02/29 appears as 00/00/00 because it never became a date; a bad date
    // for the whole run is logged without a number. All of these runs still return 0.
    const Case cases[] = {
        {"dated, no such day",
         "25/02/29 7203 00/00/00 0 1 1 1 1 1 0\n",
         Date(),
         {"1 行目: 00/00/00 は未定義の日付です。", "* 正常終了"}},
        {"dated, before the listing",
         "25/03/03 6502 00/00/00 0 900 910 890 905 100 0\n",
         Date(),
         {"1 行目: まだ発会していません。", "* 正常終了"}},
        {"one day not in the calendar",
         "7203 00/00/00 0 1 1 1 1 1 0\n",
         Date(2025, 3, 8),
         {"25/03/08 は未定義の日付です。", "* 正常終了"}},
        {"old index futures",
         "09/04/08 635 09/04/10 0 8000 8100 7900 8050 100 50\n",
         Date(),
         {"1 行目: 新しい銘柄 635 が登録されました。", "1 行目: コード 635 受渡日 09/04/10 が登録されました。",
          "* 正常終了"}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(import_text(c.text, c.date, false, sink), 0u) << c.name;
        EXPECT_EQ(log_lines(), c.log) << c.name;
    }
    // Had the refused 6502 line been written, its close of 905 would show here.
    EXPECT_EQ(close_on("6501", Date(), Date(2025, 3, 3)), 1005.0f) << "the shared slot keeps the other code's day";
    ledra::StockIndexRec* rec = ledra::Stock::select_static(property("635", Date(2009, 4, 10)), true);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->last, Date(2009, 4, 20));
    EXPECT_EQ(close_on("635", Date(2009, 4, 10), Date(2009, 4, 8)), 8050.0f);
}

// A seekable input whose reading stops after a given number of bytes until it is released.
class GatedInput : public std::streambuf {
public:
    // The get area covers only the text before the gate, so reading past it has to go through
    // underflow. The gate must not exceed the text's length.
    GatedInput(std::string text, std::size_t gate) : text_(std::move(text)), limit_(gate) {
        setg(text_.data(), text_.data(), text_.data() + limit_);
    }
    // These two flags are the only members both threads touch while the import runs: the reading
    // thread sets blocked, the test sets released.
    std::atomic<bool> blocked{false};
    std::atomic<bool> released{false};

protected:
    int_type underflow() override {
        if (limit_ < text_.size()) {
            blocked = true;
            // Waits about ten seconds at most and then goes on regardless, so a test that never
            // releases the gate fails instead of hanging.
            for (int waited = 0; !released && waited < 10000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::size_t at = static_cast<std::size_t>(gptr() - eback());
            limit_ = text_.size();
            // The start of the area stays put and the read offset is kept, so positions remain
            // offsets into the whole text.
            setg(text_.data(), text_.data() + at, text_.data() + limit_);
        }
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode) override {
        off_type base = dir == std::ios::beg ? 0 : dir == std::ios::end ? static_cast<off_type>(text_.size()) : here();
        return move_to(base + off);
    }
    pos_type seekpos(pos_type pos, std::ios::openmode) override { return move_to(pos); }

private:
    off_type here() const { return pending_ >= 0 ? pending_ : gptr() - eback(); }
    pos_type move_to(off_type pos) {
        // A position outside the text fails with -1 and leaves the current one untouched.
        if (pos < 0 || pos > static_cast<off_type>(text_.size())) return pos_type(off_type(-1));
        // Beyond the gate only the position is kept (the size is asked for before reading).
        pending_ = pos > static_cast<off_type>(limit_) ? pos : -1;
        setg(text_.data(), text_.data() + std::min<off_type>(pos, static_cast<off_type>(limit_)),
             text_.data() + limit_);
        return pos;
    }

    std::string text_;
    std::size_t limit_;
    // Position asked for beyond the gate, or -1 when the get pointer itself is the position. With
    // 1900 bytes gated at 1520, seeking to the end reports 1900 while the pointer waits at 1520.
    // Underflow continues from the pointer, so a reader must seek back before it reads.
    off_type pending_ = -1;
};

TEST(TextImport, CancelStopsBeforeTheNextLine) {
    std::string text, first40;
    for (int i = 1; i <= 50; ++i) {
        // Each line has its own code, 8001 to 8050, so the codes found afterwards show exactly
        // where the import stopped.
        text += std::to_string(8000 + i) + " 00/00/00 0 100 110 90 105 1000 0\n";
        if (i == 40) first40 = text;
    }
    GatedInput gated(text, first40.size());
    std::istream in(&gated);
    RecordingSink sink;
    TextUpdater updater(sink);
    updater.set_source(&in, Date(2025, 3, 5), false);
    updater.start();
    for (int i = 0; !gated.blocked && i < 10000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gated.blocked);
    std::thread releaser([&] {
        while (!updater.is_cancelling())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gated.released = true;
    });
    EXPECT_EQ(updater.cancel(10000), BackgroundProgressDialog::CancelOutcome::stopped);
    releaser.join();
    updater.wait_worker();
    auto lines = log_lines();
    // Guards the index below, which would wrap around on a log of fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "25/03/05 の 41 行目の前で中断");
    EXPECT_EQ(lines.back(), "* 利用者による中断");
    EXPECT_EQ(sink.last_status(), "取り込みを中断しました。");
    EXPECT_EQ(close_on("8040", Date(), Date(2025, 3, 5)), 105.0f);
    EXPECT_EQ(ledra::Stock::select_static(property("8041"), true), nullptr);
}

TEST(DayRuns, RefusedChangesOfTheCalendar) {
    const std::string support = std::string("* 「ファイル」メニューの「メールで送信」コマンドから ") +
                                BackgroundProgressDialog::support_address() + " にお送りください。";
    {
        RecordingSink sink;
        DayRegisterer run(sink);
        run.set_date(Date(2025, 3, 5));
        EXPECT_EQ(run_to_end(run), 1u);
        EXPECT_EQ(log_lines(), (std::vector<std::string>{"25/03/05 を登録しています。登録中は中断できません。",
                                                         "25/03/05 の登録に失敗しました。", "* 更新失敗: 1", support}));
        EXPECT_EQ(sink.last_status(), "25/03/05 の登録に失敗しました。");
        // Cancelling is switched off for the registration and must come back on even though it
        // failed.
        EXPECT_EQ(sink.cancel_states(), (std::vector<bool>{false, true}));
    }
    {
        RecordingSink sink;
        DayPurger run(sink);
        run.set_date(Date(2025, 3, 4));
        EXPECT_EQ(run_to_end(run), 1u);
        EXPECT_EQ(log_lines(), (std::vector<std::string>{"25/03/04 を削除しています。削除中は中断できません。",
                                                         "25/03/04 の削除に失敗しました。", "* 更新失敗: 1", support}));
    }
}

} // namespace
} // namespace datamanager
