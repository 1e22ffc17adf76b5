#pragma once
// CMorvidDoc: the document of one method chart: the daily prices of one open value, the method
// run over them with the window's step setting, and per bar what the chart draws and the report
// lists. PMorvidContext carries a step setting into a new method document.
#include "hiashi_doc.h"

#include "core/data/profile_values.h"
#include "core/engine/cmorvid.h"

#include <memory>
#include <vector>

namespace morvid {

class CMorvidReportDoc;

class PMorvidContext : public PContext {
public:
    PMorvidContext() { step.SetCount(1); }
    PKizami step;
};

// The engine's form of a code's trading parameters.
FuturesParameters ToFuturesParameters(const PFuturesParam& param);

// Prepares a futures run: the contract months by the step's method mode (0 the chain of
// farthest contracts, 1 the open value's month) and the futures trading days between the first
// and the last contract's days, over the source's code tables. 0 for an illegal mode (with its message), a code without
// traded contracts or a contract without data.
int PrepareFuturesRun(DocumentHost& host, std::int32_t open_value, const PKizami& step, PStockHiashiData& source,
                      std::vector<ledra::Date>& months, std::vector<ledra::Date>& dates, int& first_position,
                      int& line_count);

// The opens and closes of a contract's rows, one per position from its first traded day (0 for a
// day not traded), as PStockHiashiData::ForEachBar(false, ..) hands them, and its price scale.
struct ContractOpensCloses {
    int begin = 0;
    double price_scale = 1;
    std::vector<std::int32_t> open, close;
};
// The opens and closes of the contract a source (set without dates) has read; none when the
// source is not valid.
ContractOpensCloses ReadOpensCloses(PStockHiashiData& source);

// A futures run of a batch over many codes, its contracts read once: the chain's listing reads
// every month of the code, and the run takes the days read then instead of reading each chain
// month again. The day records are kept as read and made into the engine's days only where the
// run asks for them: a chain month's days after the next month's roll mostly leave the bar table.
// One serves one batch run, over which the days without futures trading and the calendar stay as
// they are.
class FuturesChainReads {
public:
    // As PrepareFuturesRun, over the source; the days of the code's months that may be in the
    // chain are kept for the reads below.
    int Prepare(DocumentHost& host, std::int32_t open_value, const PKizami& step, PStockHiashiData& source,
                std::vector<ledra::Date>& months, std::vector<ledra::Date>& dates, int& first_position,
                int& line_count);
    // The same without the trading days, for a run that reads none (a scan of one date).
    int Prepare(DocumentHost& host, std::int32_t open_value, const PKizami& step, PStockHiashiData& source,
                std::vector<ledra::Date>& months, int& first_position, int& line_count);
    // The engine's loader (CMorvid::SetMorvidParamWithDays) of a month (a date code) of the open
    // value: what MakeContractLoader's days give it, from the days kept by Prepare or else read
    // through the source.
    int LoadDays(PStockHiashiData& source, std::int32_t open_value, std::int32_t month,
                 std::vector<std::int32_t>& dates, std::vector<ContractDay>& days);
    // The engine's reader of the open value's months, through the source for a month not kept.
    ContractReader Reader(PStockHiashiData& source, std::int32_t open_value);
    // The step optimiser's loader of a month (day 1) of the open value: what ReadContractDays gives
    // of the source set to it with dates, and with bars its opens and closes, from the days kept by
    // Prepare or else read through the source. 0 (days left as they are) without an instrument.
    int ContractBars(PStockHiashiData& source, std::int32_t open_value, ledra::Date month, ContractDays& days,
                     ContractOpensCloses* bars);
    // The opens and closes alone of a month (day 1) of the open value, as ContractBars gives them,
    // for a run whose engine took the month's days through Reader.
    ContractOpensCloses OpensCloses(PStockHiashiData& source, std::int32_t open_value, ledra::Date month);
    // The open and close of one position of such a month, as OpensCloses gives them there (0s
    // outside its rows or on a day not traded), with the price scale, from the rows the chain
    // keeps of the code's months, without making those of every row: 1 with an open, 0 without,
    // -1 for a month whose rows it does not keep (OpensCloses reads them).
    int KeptOpenClose(PStockHiashiData& source, std::int32_t open_value, ledra::Date month, int position,
                      std::int32_t& open, std::int32_t& close, double& scale);

private:
    // Prepare, the trading days listed into dates unless it is none.
    int PrepareChain(DocumentHost& host, std::int32_t open_value, const PKizami& step, PStockHiashiData& source,
                     std::vector<ledra::Date>& months, std::vector<ledra::Date>* dates, int& first_position,
                     int& line_count);
    // One month's day records as read, from position begin on, with the instrument's units.
    struct Read {
        ledra::Date month;
        bool held = false;  // Hold has read the month
        bool valid = false; // the month has an instrument
        bool rows = false;  // records hold its rows, from its first through its last traded day
        int result = 0;     // the rows have a day
        int begin = 0;
        std::vector<ledra::P4VE> records;
        float price_unit = 1;
        float volume_unit = 1;
        double unit = 0; // the source's price scale
        // The first and last dates (codes) of the days a level can be computed from; 0: none.
        std::int32_t first = 0;
        std::int32_t last = 0;
        // Over a calendar that is not plain: every such day, made at once and cleaned.
        bool made = false;
        std::vector<std::int32_t> dates;
        std::vector<ContractDay> days;
    };
    // Keeps the rows of the month the source is set to (without dates) in read.
    void Hold(PStockHiashiData& source, Read& read);
    // The read of a month (a date code) of the open value, held, read through the source when
    // Prepare kept none.
    Read& Held(PStockHiashiData& source, std::int32_t open_value, std::int32_t month);
    // The read of a month (a date) of the code's table, none for another month.
    Read* InTable(ledra::Date month);
    // row(date code, bar) for each day of the rows that has a close and a date, from position
    // from on, in position order, until row returns false.
    template <class Row> void ForEachDay(const Read& read, int from, Row&& row) const;
    // The opens and closes of the read's rows, a row not traded as 0s.
    static void TakeOpensCloses(const Read& read, ContractOpensCloses& bars);
    // The engine's days of the read's rows dated before last (ForEachDay's with a close above 0)
    // into dates and days, over a plain calendar.
    void MakeDays(const Read& read, std::int32_t last, std::int32_t month, std::vector<std::int32_t>& dates,
                  std::vector<ContractDay>& days) const;
    // The date codes of the calendar's positions, once.
    void TakeCalendar();
    // The date codes of one calendar's positions, made once for every reader of that calendar.
    struct CalendarCodes;

    // One per month of the code, in the table's order; their room serves the next code.
    std::vector<Read> reads_;
    std::size_t count_ = 0;
    std::size_t found_ = 0;                               // the month InTable found last, when still in the table
    Read other_;                                          // a month outside the code's table
    const std::vector<std::uint16_t>* skipped_ = nullptr; // the positions without futures trading
    std::shared_ptr<const CalendarCodes> calendar_;       // none until taken
    const std::int32_t* calendar_codes_ = nullptr;        // per position, 0 without a date
    // Per position, the latest date code at it or before it (0 before the first): over a plain
    // calendar they never fall.
    const std::int32_t* calendar_reached_ = nullptr;
    // The calendar's dates rise and are all real: a month's rows give its days in date order.
    bool plain_calendar_ = true;
    // The trading days of the positions dates_first_..dates_last_, as the last code had them.
    std::vector<ledra::Date> trading_dates_;
    int dates_first_ = 0;
    int dates_last_ = -1;
};

// The open value of a contract month of the value's code, its mode kept.
std::int32_t WithContractMonth(std::int32_t open_value, ledra::Date month);

// Reads the days of the contract the source is set to (0 when it has none).
int ReadContractDays(PStockHiashiData& source, ContractDays& days);
// The price feed of a futures run: the contract month's rows of the open value (mode bits kept).
MorvidLoader MakeContractLoader(std::shared_ptr<const CodeTables> tables, std::int32_t open_value);

class CMorvidDoc : public CHiashiDoc {
public:
    using CHiashiDoc::CHiashiDoc;
    ~CMorvidDoc() override;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    int LoadData() override;
    std::string GetLineStatus(TextSink* view, int line) override;
    // The date of the bar under the chart's cursor.
    void GetCurrentDate(ledra::Date& date) override;
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    void OnCloseDocument() override;

    // 0 neutral, 1 yo, 2 in; -1 without an engine result.
    virtual int GetBarState(int bar) const;
    // Opens a related window at a bar (the bar under the chart's cursor for the commands).
    virtual CBaseDocument* OpenRelatedAtCursor(int template_index, int bar);
    virtual void RefreshReport();
    virtual int DoMorvid(const PKizami& step);

    int FindRowOfDate(ledra::Date date) const;
    bool IsOldLineStart(int bar) const;
    void GetRangeLowHigh(std::int32_t& low, std::int32_t& high, int a, int b) const;
    std::string FormatPriceText(std::int32_t value) const;
    // The status text of a bar.
    std::string RowText(int bar) const;
    // The step-change commands: 0 cancelled, 1 another window, 2 this window.
    int ChangeStep();

    int bar_count() const { return static_cast<int>(dates_.size()); }
    const std::vector<ledra::Date>& dates() const { return dates_; }
    const CMorvid& runner() const { return runner_; }
    const PKizami& step() const { return step_; }
    int line_count() const { return line_count_; }
    double price_scale() const { return price_scale_; }
    CMorvidReportDoc* report() const { return report_; }
    void set_report(CMorvidReportDoc* report) { report_ = report; }

    std::vector<double> line0, line1;
    std::vector<ledra::Date> month0, month1;
    std::vector<std::int32_t> bar_values, exrights;
    std::uint32_t maximum = 0, minimum = 0;

protected:
    CMorvid runner_;
    std::vector<ledra::Date> dates_;
    int line_count_ = 1;
    PKizami step_;
    int mode_ = 0;
    double price_scale_ = 1;
    double second_scale_ = 1;
    CMorvidReportDoc* report_ = nullptr;
    std::unique_ptr<PStock1DayData> day_data_;
    int begin_ = 0;

private:
    std::string CloseText(int bar, int line) const;
    std::string StepText(const PKizami& step, const PFuturesParam& param) const;
};

} // namespace morvid
