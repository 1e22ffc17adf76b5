#pragma once
// What the stock edition's documents compute without a window: the daily sheet of one code
// and the method run of one code, each loaded through the code's price source.
#include "core/engine/pkizami.h"
#include "stock/engine/cmorvid.h"

#include <ledra/date.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

class PStockHiashiData;

// Display periods of the frames, in days (0: all).
inline constexpr int PERIOD_THREE_MONTHS = 70; // 32801
inline constexpr int PERIOD_ONE_YEAR = 256;    // 32802
inline constexpr int PERIOD_ALL = 0;           // 33005

// The code's price source, open for a document: false for a code without any price record.
class StockDocument {
public:
    virtual ~StockDocument();
    virtual bool LoadData(const std::string& code);
    const std::string& code() const { return code_; }
    PStockHiashiData* source() const { return source_.get(); }

protected:
    std::string code_;
    std::unique_ptr<PStockHiashiData> source_;
};

// The daily open-high-low-close sheet of one code.
class StockDailySheet : public StockDocument {
public:
    bool LoadData(const std::string& code) override;
    // The rows shown: from the first row on or after date (when given) at most days rows,
    // otherwise the last days rows (all when days < 1). The first shown row into first.
    std::vector<std::string> FillView(int days, ledra::Date date, int& first) const;
    std::string Header() const;
    // "H" and the code.
    std::string DefaultFileName() const { return "H" + code_; }

private:
    std::vector<std::int32_t> opens_, highs_, lows_, closes_, volumes_, exrights_;
    double price_scale_ = 1;
    double volume_scale_ = 1;
};

// The method run of one code over its closes.
class StockMethodDocument : public StockDocument {
public:
    static constexpr const char* RUN_FAILURE = "Internal Error. CMorvidDoc::DoMorvid() CMorvid::CalcMorvid() failure.";

    bool LoadData(const std::string& code) override;
    // Runs with the step setting and sets the title: 1, or 0 with the failure text in error.
    int DoMorvid(const PKizami& record, std::string& error);

    const std::string& title() const { return title_; }
    const CMorvid& runner() const { return runner_; }
    // The highest and lowest price of the code in whole currency units.
    std::int64_t maximum() const { return maximum_; }
    std::int64_t minimum() const { return minimum_; }
    double price_scale() const { return price_scale_; }
    double volume_scale() const { return volume_scale_; }

private:
    PKizami record_;
    CMorvid runner_;
    std::vector<std::int32_t> closes_, volumes_, exrights_;
    std::int64_t maximum_ = 0, minimum_ = 0;
    double price_scale_ = 1;
    double volume_scale_ = 1;
    std::string title_;
};

} // namespace morvid::stock
