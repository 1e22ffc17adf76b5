/*
 * Shows one code's daily prices as a text sheet, or supplies them to a chart. OpenWithValue fixes
 * the open value, asking for a contract month where futures need one, and LoadData copies the
 * source's series into parallel vectors indexed by row. FillView writes the rows of the display
 * period and sets first_row, which GetLineStatus needs to turn a view line back into a row. The
 * vectors and the source's dates must stay aligned, since the same index is used on all of them.
 */
#include "hiashi4_doc.h"

#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <algorithm>
#include <cstdio>

namespace morvid {

namespace {

// The month must be 1 to 12, as it indexes the table directly. Century years are leap only when
// divisible by 400: February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 29 : days[m - 1];
}

} // namespace

// Reads a date from the start of a sheet row and ignores what follows the third number. Two-digit
// years split at 50, so 49 becomes 2049 and 50 becomes 1950. Anything unreadable or out of range
// gives an empty date.
ledra::Date ParseSheetDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &y, &m, &d) != 3) return {};
    if (y < 50)
        y += 2000;
    else if (y < 100)
        y += 1900;
    // The month check has to come before DaysInMonth, because short-circuiting is what keeps a bad
    // month from indexing outside its table.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || y < 1944 || y > 2071) return {};
    return ledra::Date(y, m, d);
}

bool CHiashi4Doc::AsksContractMonth(std::int32_t value, const PContext* context) const {
    const bool has_month = static_cast<bool>(OpenValueContractMonth(value));
    if (!IsFuturesCode(OpenValueCode(value))) return false; // only futures have contract months
    // With a source document, its template decides. From 0 or 1 the question is skipped only if
    // the value has mode 1 and a month; from 2 or 3 it is asked only when this document has the
    // same template.
    if (context && context->document) {
        const int source = context->document->template_index;
        if (source == 0 || source == 1) return !(OpenValueMode(value) == 1 && has_month);
        if (source == 2 || source == 3) return template_index == source;
        return false;
    }
    return !has_month;
}

int CHiashi4Doc::OpenWithValue(std::int32_t value, PContext* context) {
    const bool ask = AsksContractMonth(value, context);
    // Keeps the low 28 bits and sets the top four to 1, so 0x20001234 becomes 0x10001234. The
    // decision to ask is taken beforehand because it depends on the value as it arrived.
    value = (value & 0x0FFFFFFF) | (1 << 28);
    if (ask) {
        const ledra::Date month = host_.AskContractMonth(OpenValueCode(value), OpenValueContractMonth(value));
        if (!month) return 0;
        value = ContractOpenValue(OpenValueCode(value), month);
    }
    return CHiashiDoc::OpenWithValue(value, context);
}

int CHiashi4Doc::LoadData() {
    CHiashiDoc::LoadData();
    if (!source_) return 0;
    // Every series is read from the same values() call, so each is copied out before the next
    // FillValues.
    auto fill = [this](int kind, std::vector<std::int32_t>& out) {
        const int rows = source_->FillValues(kind);
        out = source_->values();
        return rows;
    };
    // The row count of the volume series alone decides whether loading succeeded.
    const int rows = fill(VALUE_VOLUME, volumes);
    fill(VALUE_EXRIGHTS, exrights);
    fill(VALUE_OPEN, opens);
    fill(VALUE_HIGH, highs);
    fill(VALUE_LOW, lows);
    fill(VALUE_CLOSE, closes);
    title_ = code_tables().FormatOpenValueLabel(open_value, LABEL_CONTRACT_MONTH);
    highest = highs.empty() ? 0 : *std::max_element(highs.begin(), highs.end());
    lowest = lows.empty() ? 0 : *std::min_element(lows.begin(), lows.end());
    // Without a highest price the range collapses to 0 to 0, even if the lows gave something else.
    if (highest == 0) lowest = 0;
    return rows > 0 ? 1 : 0;
}

void CHiashi4Doc::FillView(TextSink* view) {
    if (!view || !source_) return;
    WaitCursor wait(host_);
    const int rows = static_cast<int>(closes.size());
    const int n = GetFrameDays();
    // Shows the last n rows: 250 rows with n = 60 start at row 190. A period of 0, or one longer
    // than the data, starts at row 0.
    first_row = n < 1 || rows - n < 0 ? 0 : rows - n;
    std::string header(LoadString(IDS_DAILY_BARS_HEADER));
    const bool futures = IsFuturesCode(OpenValueCode(open_value));
    // Futures lose the last header column, and their rows are given 0 in place of the exrights
    // value below.
    if (futures) header.erase(header.rfind('\t'));
    view->Clear();
    view->SetHeaderText(header);
    const auto& dates = source_->dates();
    for (int r = first_row; r < rows && r < static_cast<int>(dates.size()); ++r) {
        const ledra::Date d = dates[r];
        view->AppendText(PriceRowText(ShortDateText(d.year(), d.month(), d.day()), source_->GetPriceScale(), opens[r],
                                      highs[r], lows[r], closes[r], source_->GetVolumeScale(), volumes[r],
                                      futures ? 0 : exrights[r]));
    }
    view->SetPendingLine(-1);
}

std::string CHiashi4Doc::GetLineStatus(TextSink*, int line) {
    return line < 0 ? std::string() : RowText(first_row + line);
}

std::string CHiashi4Doc::RowText(int r) const {
    if (!source_ || r < 0 || r >= static_cast<int>(closes.size()) || r >= static_cast<int>(source_->dates().size()))
        return {};
    const ledra::Date d = source_->dates()[r];
    std::string text = ShortDateText(d.year(), d.month(), d.day()) + " ";
    // An open of 0 leaves out all four prices, and a volume of 0 leaves out the volume, so such a
    // row may show just its date.
    if (opens[r] != 0)
        text += ScaledText(opens[r], source_->GetPriceScale()) + "," + ScaledText(highs[r], source_->GetPriceScale()) +
                "," + ScaledText(lows[r], source_->GetPriceScale()) + "," +
                ScaledText(closes[r], source_->GetPriceScale());
    if (volumes[r] != 0) text += " 出来高 " + ScaledText(volumes[r], source_->GetVolumeScale());
    return text;
}

// Leaves the caller's date untouched when none can be found. If there is a chart, its cursor alone
// decides and the view is not tried.
void CHiashi4Doc::GetCurrentDate(ledra::Date& date) {
    if (chart_) {
        const int bar = chart_->CursorBar();
        if (source_ && bar >= 0 && bar < static_cast<int>(source_->dates().size())) date = source_->dates()[bar];
        return;
    }
    if (!view_) return;
    const int line = view_->CurrentLine();
    if (line < 0) return;
    if (const ledra::Date d = ParseSheetDate(view_->GetLineText(line))) date = d;
}

std::string CHiashi4Doc::GetDefaultFileName() {
    char text[16];
    // Short codes are padded to four digits, so 123 gives H0123.
    std::snprintf(text, sizeof text, "H%04d", OpenValueCode(open_value));
    return text;
}

void CHiashi4Doc::PrepareContextMenu(TextSink* view, std::vector<int>& menu) {
    for (int id : {ID_SET_SELECTED, ID_SET_ALL, ID_REPORT, ID_OTHER_STEP})
        RemoveCommand(menu, id);
    // Saving text needs a view to take it from.
    if (!view) RemoveCommand(menu, ID_SAVE_TEXT);
}

std::string CHiashi4Doc::FormatPriceText(std::int32_t value) const {
    // Before a source exists the value is formatted with a scale of 1.
    return ScaledText(value, source_ ? source_->GetPriceScale() : 1.0);
}

} // namespace morvid
