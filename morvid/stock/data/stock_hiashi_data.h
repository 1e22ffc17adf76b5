#pragma once
// The stock edition's daily bars of one code: a row for every day with a record from the first
// to the last day the database holds for the code (days without trade are rows with prices 0),
// one series at a time as whole numbers in the code's units.
#include "core/data/stock_hiashi_data.h"
#include "core/data/stock_list_data.h"
#include "stock/data/stock_code_tables.h"

#include <ledra/stock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

class PStockHiashiData {
public:
    // Without a code nothing is read.
    PStockHiashiData();
    explicit PStockHiashiData(const std::string& code);
    // The same for a reader of the code's last rows only (every row for lastRows < 1): the days
    // before those rows are read only when the last days of the calendar do not hold them, so
    // the rows may start later than the code's; the last lastRows of them are the same.
    PStockHiashiData(const std::string& code, int lastRows);
    PStockHiashiData(const PStockHiashiData&) = delete;
    PStockHiashiData& operator=(const PStockHiashiData&) = delete;
    virtual ~PStockHiashiData();

    // Reads another code as a fresh PStockHiashiData(code) would, over the positions before `to`
    // only: the rows end before it and are the same up to it. Nothing of the last code is kept
    // but the buffers, so that a batch reads code after code without allocating.
    void ReadCode(const std::string& code, int to = ledra::Stock::Days);

    // One series per row (kinds of ValueKind); the row count, 0 without a code or prices.
    virtual int FillValues(int kind);
    // Moves the values of the last fill into `into`, without a copy; values() then holds what
    // `into` held.
    void TakeValues(std::vector<std::int32_t>& into) { into.swap(values_); }
    // The closes and the ex-rights values of every row at once, each day's record read once:
    // what FillValues of VALUE_CLOSE and of VALUE_EXRIGHTS give, written over the buffers given
    // (values() is left alone); GetScale() then gives the closes' scale. False, and nothing
    // touched, without a code or its prices.
    bool FillClosesAndExrights(std::vector<std::int32_t>& closes, std::vector<std::int32_t>& exrights);
    // The last n values (all when n < 1 or beyond the rows); the index of the first row copied.
    virtual int GetIntTail(std::vector<std::int32_t>& out, int n);
    // FillValues over the last n rows only (every row when n < 1 or beyond the rows): values()
    // then holds what GetIntTail would give, first the index of its first row. False, and
    // nothing touched, without a code, its prices or a kind of ValueKind.
    bool FillTailValues(int kind, int n, int& first);
    // The whole window's highest and lowest price in the price unit (0 and 0 without a trade).
    virtual std::int32_t GetMaxValue() {
        TakeExtremes();
        return maximum_;
    }
    virtual std::int32_t GetMinValue() {
        TakeExtremes();
        return minimum_;
    }
    // The first row's date, or the calendar's earliest day without rows.
    virtual ledra::Date GetFirstDate();
    // The last row's date, or the newest day without rows.
    virtual ledra::Date GetLastDate();
    // The scale of the last fill: the price scale, the volume scale, or 1 for ex-rights.
    virtual double GetScale() { return scale_; }
    virtual bool IsValid();

    // The row of a trading-day position, or -1.
    int FindRowOfPosition(int position) const;
    // The first row on or after the date, or -1.
    int FindRowOfDate(ledra::Date date) const;

    const std::string& code() const { return code_; }
    const std::vector<std::uint16_t>& rows() const { return rows_; }
    const std::vector<std::int32_t>& values() const { return values_; }
    const ledra::Stock& stock() const { return stock_->view(); }
    ledra::Date DateOfRow(int row) const;

protected:
    // Selects and reads a code over the whole calendar; false when it has no prices.
    bool Read(const std::string& code);
    // The same over the positions from..to-1 only; false when it has no prices there.
    bool ReadDays(const std::string& code, int from, int to);
    // The bar of a position (0s and ex-rights 100 on a day without trade).
    void BarAt(int position, DailyBar& bar) const;
    double PriceScale() const;
    double VolumeScale() const;
    // The values of rows first.. of one kind; the kind and the code already checked.
    void FillRows(int kind, std::size_t first);
    // The rows of the days read.
    void CollectRows();

    StockHolder stock_;
    std::string code_;
    std::vector<std::uint16_t> rows_;
    std::vector<std::int32_t> values_;
    std::int32_t maximum_ = 0;
    std::int32_t minimum_ = 0;
    double scale_ = 1;
    // A fill sets the extremes of the prices read; they are worked out once asked for (or before
    // another read), since a run over the series never asks.
    void TakeExtremes();
    bool extremes_due_ = false;
};

// One day of many codes: every listed code, or the favourites given.
class PStockListData : public PStockHiashiData {
public:
    // source LIST_ALL_CODES: the codes of kind 1; LIST_FAVOURITES: the favourites in their order.
    PStockListData(const StockCodeTables& codes, int source, const std::vector<std::string>& favourites = {});

    // Chooses the day; a date that is no trading day changes nothing.
    void SetDate(ledra::Date date);
    // The row's bar on the chosen day and the scale of its prices (1 on a day without trade):
    // the row's code, or empty (bar untouched) when the day lies outside the code's prices.
    std::string GetBarAt(int row, DailyBar& bar, double& scale);

    int chosen_position() const { return chosen_; }
    const std::vector<std::string>& codes() const { return codes_; }
    // The name of each code, as FormatCodeLabel finds it, kept with the list: a row is labelled
    // "code  name" without looking its code up, and no label is made before a row is written.
    const std::vector<std::string>& names() const { return names_; }

private:
    int chosen_ = -1;
    std::vector<std::string> codes_;
    std::vector<std::string> names_;
};

// The lowest low above 0 and the highest high of the code's traded days in rows first..last of
// its source; 0 and 0 when there is none.
void GetLowHigh(const std::string& code, int first, int last, std::int32_t& low, std::int32_t& high);

} // namespace morvid::stock
