/*
 * Asks for a date, scans the favourites or all codes for signals on it and lists what was found.
 * OpenWithValue has to set date_ and title_ before OnInitialFill hands them to the revealer. The
 * fill then stores one open value per line in line_keys_, through which a line action or the menu
 * command opens the matching document.
 */
#include "batch_position_doc.h"

#include "revealer.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <ledra/stock.h>

#include <cstdio>

namespace morvid {

int CBatchPositionDoc::OpenWithValue(std::int32_t value, PContext*) {
    open_value = value;
    if (value != 1029 && value != 1031) {
        title_.clear();
        return 1;
    }
    const bool favourites = value == 1029;
    // The latest date serves both as the upper limit and as the proposed answer.
    const ledra::Date last = ledra::Stock::latest_date();
    date_ = host_.AskDate(ledra::Stock::earliest_date(), last, last,
                          std::string(LoadString(favourites ? IDS_FAVOURITES_DATE_TITLE : IDS_ALL_CODES_DATE_TITLE)));
    // An empty date means the question was cancelled, and returning 0 gives up the opening.
    if (!date_) return 0;
    if (host_.Box(std::string(LoadString(IDS_LONG_RUN_QUESTION)), platform::MbButtons::YesNo, platform::MbIcon::Warning,
                  1) != platform::MbAnswer::Yes)
        return 0;
    char title[256];
    // The string table entry is itself the format and must take three integers: 5 March 2024
    // passes 24, 3 and 5. A longer title is cut to fit the buffer.
    std::snprintf(title, sizeof title,
                  std::string(LoadString(favourites ? IDS_SIGNALS_FAVOURITES_TITLE : IDS_SIGNALS_ALL_TITLE)).c_str(),
                  date_.year() % 100, date_.month(), date_.day());
    title_ = title;
    return 1;
}

void CBatchPositionDoc::OnInitialFill(TextSink* view) {
    if (!view) return;
    view->Clear();
    CRevealer revealer(host_);
    const int result = revealer.RunForDate(view, date_, open_value == 1029 ? -2 : -3, title_);
    revealer.CopyLineKeys(line_keys_);
    if (result == 1) {
        // Added after the keys were copied, so the notice has no key of its own. With line_keys_
        // empty, the bounds check in OnLineAction ignores it.
        if (view->GetLineCount() == 0) view->AppendText(std::string(LoadString(IDS_NO_SIGNALS)), 0);
        view->SetPendingLine(0);
    } else {
        view->Clear();
        host_.PostCommand(view, ID_FILE_CLOSE);
    }
}

void CBatchPositionDoc::OnLineAction(TextSink*, int line) {
    if (line < 0 || line >= static_cast<int>(line_keys_.size())) return;
    const std::int32_t value = line_keys_[line];
    if (OpenValueCode(value) != 0) host_.OpenDocument(0, value, nullptr);
}

std::string CBatchPositionDoc::GetDefaultFileName() {
    char text[32];
    // For 5 March 2024 the name is bc240305.
    std::snprintf(text, sizeof text, "bc%02d%02d%02d", date_.year() % 100, date_.month(), date_.day());
    return text;
}

void CBatchPositionDoc::PrepareContextMenu(TextSink* view, std::vector<int>& menu) {
    if (!view || !view->AnyLineSelected()) RemoveCommand(menu, ID_MORVID);
    for (int id : {ID_SET_SELECTED, ID_SET_ALL, ID_REPORT, ID_OTHER_STEP, ID_CANDLE, ID_SHEET})
        RemoveCommand(menu, id);
    RemovePeriodCommands(menu);
}

bool CBatchPositionDoc::OnCommand(int id) {
    if (id != ID_MORVID) return CBaseDocument::OnCommand(id);
    if (view_)
        for (int line = 0; line < view_->GetLineCount(); ++line)
            if (view_->IsLineSelected(line)) OnLineAction(view_, line);
    return true;
}

bool CBatchPositionDoc::IsCommandEnabled(int id) {
    if (id == ID_MORVID) return view_ && view_->AnyLineSelected();
    return CBaseDocument::IsCommandEnabled(id);
}

} // namespace morvid
