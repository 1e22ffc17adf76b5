#include "all_list_initializer.h"

#include "all_list_hiashi_doc.h"
#include "list_figures.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace morvid {

// Writes the rows as CodePriceRowText lays them out (the open value's label, then PriceRowText's
// figures), keeping what neighbouring rows share: the label of the code, whose contract months
// follow one another, and the text of each month. One row's text is the only allocation.
class CAllListInitializer::RowWriter {
public:
    std::string Row(const CodeTables& tables, std::int32_t open_value, double price_factor, const DailyBar& bar,
                    double volume_factor, std::int32_t rate) {
        const std::uint16_t code = OpenValueCode(open_value);
        if (code != code_) {
            // FormatOpenValueLabel's code and name.
            std::string name;
            tables.LookupCodeName(code, name, 0xFF);
            code_label_ = std::to_string(code) + "  " + name;
            code_ = code;
        }
        const ledra::Date month = OpenValueContractMonth(open_value);
        const std::string* month_text = month ? &MonthText(month) : nullptr;
        // ScaledText's figures: "0" where it writes none.
        figures_.Clear();
        for (std::int32_t value : {bar.open, bar.high, bar.low, bar.close}) {
            figures_.Tab();
            if (!figures_.Scaled(static_cast<std::uint32_t>(value), price_factor)) figures_.Text("0");
        }
        figures_.Tab();
        if (!figures_.Scaled(static_cast<std::uint32_t>(bar.volume), volume_factor)) figures_.Text("0");
        figures_.Tab();
        if (rate >= 0) figures_.Ratio(static_cast<unsigned>(rate));
        std::string row;
        row.reserve(code_label_.size() + (month_text ? 1 + month_text->size() : 0) + figures_.text().size());
        row = code_label_;
        if (month_text) {
            row += ' ';
            row += *month_text;
        }
        row += figures_.text();
        return row;
    }

private:
    const std::string& MonthText(ledra::Date month) {
        for (const auto& [value, text] : months_)
            if (value == month.value()) return text;
        return months_.emplace_back(month.value(), FormatContractMonth(month)).second;
    }

    int code_ = -1;
    std::string code_label_;
    std::vector<std::pair<std::uint16_t, std::string>> months_; // the few of one list
    RowFigures figures_;
};

CAllListInitializer::CAllListInitializer(DocumentHost& host) : CBatchProgressBar(host) {}

CAllListInitializer::~CAllListInitializer() = default;

int CAllListInitializer::Execute(CAllListHiashiDoc& document, TextSink* view) {
    day_data_ = document.day_data();
    view_ = view;
    SetTitle(document.title());
    const int items = day_data_ ? static_cast<int>(day_data_->open_values().size()) : 0;
    SetRange(1, items);
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(items));
    SetProgressCount(last() - first() + 1);
    exrights_lines_ = 0;
    read_.Reset(static_cast<std::size_t>(items));
    writer_ = std::make_unique<RowWriter>();
    const int result = DoModal();
    read_.Clear();
    if (view_)
        for (const std::string& row : rows_)
            view_->AppendText(row);
    return result;
}

void CAllListInitializer::DoItem(int index) {
    if (!day_data_ || index < 0 || index >= static_cast<int>(day_data_->row_data().size())) return;
    RowBar read;
    read.value = day_data_->GetBarAt(index, read.bar);
    read.price_scale = day_data_->GetPriceScale();
    read.volume_scale = day_data_->GetVolumeScale();
    AddRow(index, std::move(read));
}

std::string CAllListInitializer::RowText(const RowBar& read, RowWriter& writer) const {
    const DailyBar& bar = read.bar;
    if (OpenValueCode(read.value) == 0 || bar.open == 0) return {};
    const std::int32_t rate = IsFuturesCode(OpenValueCode(read.value)) ? 0 : bar.exrights;
    return writer.Row(day_data_->code_tables(), read.value, read.price_scale, bar, read.volume_scale, rate);
}

void CAllListInitializer::AddRow(int index, RowBar read) {
    const DailyBar& bar = read.bar;
    if (OpenValueCode(read.value) == 0 || bar.open == 0) {
        day_data_->row_data()[index] = -1;
        return;
    }
    const int code = OpenValueCode(read.value);
    const std::int32_t rate = IsFuturesCode(code) ? 0 : bar.exrights;
    rows_.push_back(read.text.empty() ? RowText(read, *writer_) : std::move(read.text));
    if (rate != 0 && rate != 100) ++exrights_lines_;
    day_data_->row_data()[index] = static_cast<std::int32_t>(rows_.size() - 1);
}

// One worker: an instrument reader of its own, reading a row's instrument as the day's list does.
class CAllListInitializer::Worker : public UnitWorker {
public:
    explicit Worker(CAllListInitializer& list) : list_(list), reader_(list.day_data_->tables()) {}
    void Compute(int unit, int) override {
        RowBar read;
        const auto& values = list_.day_data_->open_values();
        if (unit < static_cast<int>(values.size()) &&
            reader_.Read(values[static_cast<std::size_t>(unit)], list_.day_data_->chosen_position(), read))
            read.value = values[static_cast<std::size_t>(unit)];
        // The row is written here too: the batch's thread that lists the rows in order is left
        // only the listing.
        read.text = list_.RowText(read, writer_);
        list_.read_.Put(unit, std::move(read));
    }

private:
    // Reads only the chosen day of an instrument: the rest of its history is never looked at,
    // and an instrument whose days do not reach it gives no row, as the list's own read does.
    class Reader : public PStockHiashiData {
    public:
        using PStockHiashiData::PStockHiashiData;
        bool Read(std::int32_t value, int position, RowBar& read) {
            if (OpenValueCode(value) == 0 || position < 0) return false;
            if (!stock_->ReadDays(MakeStockProperty(value), position, position + 1)) return false;
            BarAt(position, value, read.bar, read.price_scale, read.volume_scale);
            return true;
        }
    };
    CAllListInitializer& list_;
    Reader reader_;
    RowWriter writer_;
};

std::unique_ptr<UnitWorker> CAllListInitializer::MakeUnitWorker() {
    return std::make_unique<Worker>(*this);
}

void CAllListInitializer::CommitUnit(int unit) {
    std::optional<RowBar> read = read_.Take(unit);
    if (read && unit < static_cast<int>(day_data_->row_data().size())) AddRow(unit, std::move(*read));
}

void CAllListInitializer::DropUnit(int unit) {
    read_.Drop(unit);
}

} // namespace morvid
