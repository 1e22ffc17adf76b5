#pragma once
// What the stock edition's documents compute without a window: the daily sheet of one code
// and the method run of one code, each loaded through the code's price source.
#include "core/docs/base_document.h"
#include "core/engine/pkizami.h"
#include "stock/data/stock_code_tables.h"
#include "stock/engine/cmorvid.h"

#include <ledra/date.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

class PStockHiashiData;
class StockDocumentHost;
class StockReportDocument;

// Display periods of the frames, in days (0: all).
inline constexpr int PERIOD_THREE_MONTHS = 70;
inline constexpr int PERIOD_ONE_YEAR = 256;
inline constexpr int PERIOD_ALL = 0;
// This edition's display-period commands: three months and one year (no six months, no 32803),
// all bars and the window's range dialog. Its 32802 is the year.
inline constexpr int ID_STOCK_PERIOD_3_MONTHS = 32801;
inline constexpr int ID_STOCK_PERIOD_1_YEAR = 32802;
inline constexpr morvid::PeriodCommand STOCK_PERIOD_COMMANDS[] = {
    {ID_STOCK_PERIOD_3_MONTHS, "３ヶ月表示(&3)", PERIOD_THREE_MONTHS},
    {ID_STOCK_PERIOD_1_YEAR, "１年表示(&Y)", PERIOD_ONE_YEAR},
    {morvid::ID_PERIOD_ALL, "全体表示(&Z)", PERIOD_ALL},
    {morvid::ID_PERIOD_ASK, "任意指定(&U)...", morvid::PERIOD_ASK_DAYS},
};
// Whether the command is one of this edition's display periods; takes them out of a menu.
bool IsStockPeriodCommand(int id);
void RemoveStockPeriodCommands(std::vector<int>& menu);

// A document over the price source of one code (the stock edition's open value): the display
// periods and the commands that open related windows for the same code.
class StockDocument : public morvid::CBaseDocument {
public:
    explicit StockDocument(StockDocumentHost& host);
    ~StockDocument() override;
    // Loads the code: 0 for a code without any price record (the document does not open).
    virtual int OpenWithCode(const std::string& code, morvid::PContext* context);
    virtual bool LoadData(const std::string& code);
    bool OnCommand(int id) override;
    const std::string& code() const { return code_; }
    PStockHiashiData* source() const { return source_.get(); }
    const StockCodeTables& code_table() const { return *code_table_; }

protected:
    StockDocumentHost& stock_host_;
    // The code table of the program's settings when the document opened.
    const std::shared_ptr<const StockCodeTables> code_table_;
    std::string code_;
    std::unique_ptr<PStockHiashiData> source_;
};

// The daily open-high-low-close sheet of one code.
class StockDailySheet : public StockDocument {
public:
    using StockDocument::StockDocument;
    bool LoadData(const std::string& code) override;
    // The sheet of the frame's period and date.
    void FillView(morvid::TextSink* view) override;
    std::string GetDefaultFileName() override { return DefaultFileName(); }
    // The rows shown: from the first row on or after date (when given) at most days rows,
    // otherwise the last days rows (all when days < 1). The first shown row into first.
    std::vector<std::string> FillView(int days, ledra::Date date, int& first) const;
    std::string Header() const;
    // "H" and the code.
    std::string DefaultFileName() const { return "H" + code_; }
    // The rows as the source holds them (times price_scale() for currency units).
    int row_count() const { return static_cast<int>(closes_.size()); }
    const std::vector<std::int32_t>& opens() const { return opens_; }
    const std::vector<std::int32_t>& highs() const { return highs_; }
    const std::vector<std::int32_t>& lows() const { return lows_; }
    const std::vector<std::int32_t>& closes() const { return closes_; }
    const std::vector<std::int32_t>& volumes() const { return volumes_; }
    double price_scale() const { return price_scale_; }
    double volume_scale() const { return volume_scale_; }

private:
    std::vector<std::int32_t> opens_, highs_, lows_, closes_, volumes_, exrights_;
    double price_scale_ = 1;
    double volume_scale_ = 1;
};

// The method run of one code over its closes.
// A method chart opened with a step setting of its own (the code settings' "別ウィンドウで開く").
class StockStepContext : public morvid::PContext {
public:
    PKizami step;
};

class StockMethodDocument : public StockDocument {
public:
    using StockDocument::StockDocument;
    ~StockMethodDocument() override;
    // 33001 and 33004 the code settings, 33003 the signal list (once).
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    // The signal list goes before its chart's window closes.
    bool CanCloseFrame() override;
    void OnCloseDocument() override;
    StockReportDocument* report() const { return report_; }
    void set_report(StockReportDocument* report) { report_ = report; }
    // Whether the method marked the row with a signal.
    bool RowHasSignal(int row) const;
    // The code settings of this window: another window with the new setting, or this one run
    // again with it. The dialog's answer (0 cancelled).
    int ChangeStep();
    static constexpr const char* RUN_FAILURE = "Internal Error. CMorvidDoc::DoMorvid() CMorvid::CalcMorvid() failure.";

    bool LoadData(const std::string& code) override;
    // Runs with the step setting and sets the title: 1, or 0 with the failure text in error.
    int DoMorvid(const PKizami& record, std::string& error);
    // The same, the failure shown in a box.
    int DoMorvid(const PKizami& record);

    const std::string& title() const { return title_; }
    const CMorvid& runner() const { return runner_; }
    // The highest and lowest price of the code in whole currency units.
    std::int64_t maximum() const { return maximum_; }
    std::int64_t minimum() const { return minimum_; }
    double price_scale() const { return price_scale_; }
    double volume_scale() const { return volume_scale_; }
    const PKizami& record() const { return record_; }
    // Per row: the close in whole currency units (0: no price), the volume and the ex-rights value.
    int row_count() const { return static_cast<int>(closes_.size()); }
    const std::vector<std::int32_t>& closes() const { return closes_; }
    const std::vector<std::int32_t>& volumes() const { return volumes_; }
    const std::vector<std::int32_t>& exrights() const { return exrights_; }
    // The method's state (0 neutral, 1 and 2 the two sides) and signal text of a row; -1 and
    // an empty text for a row without a method bar.
    int RowState(int row) const;
    std::string RowSignal(int row) const;

private:
    void CloseReport();

    StockReportDocument* report_ = nullptr;
    PKizami record_;
    CMorvid runner_;
    std::vector<std::int32_t> closes_, volumes_, exrights_;
    std::int64_t maximum_ = 0, minimum_ = 0;
    double price_scale_ = 1;
    double volume_scale_ = 1;
    std::string title_;
};

// The signal list of a method chart (template 1): no data of its own, it reads the chart's
// document it was opened from, and the two are linked both ways. Its lines are the first row of
// the chart's period and every later row with a signal, "yy/mm/dd  signal", coloured by state.
class StockReportDocument : public StockDocument {
public:
    using StockDocument::StockDocument;
    ~StockReportDocument() override;

    // Opens for the method document of the context; 0 without one or when it has a list already.
    int OpenWithCode(const std::string& code, morvid::PContext* context) override;
    void FillView(morvid::TextSink* view) override { Fill(view); }
    void OnLineAction(morvid::TextSink* view, int line) override;
    void OnCloseDocument() override;
    // 33001 brings the method chart's window forward. The list has no period of its own (it
    // follows its chart's) and no list of its own.
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    std::string GetDefaultFileName() override { return "C" + code_; }

    // Fills the view (its own when none is given) from the method document's run.
    void Fill(morvid::TextSink* view);
    // The method document's row of a line, or -1.
    int RowOfLine(int line) const;
    void Unlink() { method_ = nullptr; }
    StockMethodDocument* method() const { return method_; }

private:
    StockMethodDocument* method_ = nullptr;
    std::vector<int> line_rows_;
};

} // namespace morvid::stock
