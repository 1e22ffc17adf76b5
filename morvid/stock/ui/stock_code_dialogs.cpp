/*
 * Holds the rules for opening a code by its text, choosing a favourite and editing the favourites,
 * working on controls by id. In the open dialog the code field leads: typing selects the first
 * code that begins with the text, choosing an item writes its code into the field, and OK reads
 * the field alone. List items and the stored code vectors share their indexes, so OnInitDialog has
 * to fill both before the other handlers run.
 */
#include "stock_code_dialogs.h"

#include "stock/data/stock_code_tables.h"
#include "stock/settings/stock_profile.h"

#include <algorithm>
#include <cctype>

namespace morvid::stock {

using namespace open_ids;

namespace {

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string CodeName(const StockCodeTables& codes, const std::string& code) {
    std::string name;
    codes.LookupCodeName(code, name, 0xFF);
    return name;
}

// A missing table is replaced by the empty one, so callers need no null test. The reference holds
// only as long as the table does, and callers use it within one statement.
const StockCodeTables& TableOf(const std::shared_ptr<const StockCodeTables>& codes) {
    return codes ? *codes : StockCodeTables::Empty();
}

} // namespace

// rfind from position 0 can match only at the start of a code. Among 1301, 7201 and 7203, "72"
// gives 1 and "9" gives -1. An empty prefix would match the first code, hence the early return.
int MatchCodeText(const std::vector<std::string>& codes, const std::string& prefix) {
    if (prefix.empty()) return -1;
    const auto match = std::find_if(codes.begin(), codes.end(),
                                    [&prefix](const std::string& code) { return code.rfind(prefix, 0) == 0; });
    return match == codes.end() ? -1 : static_cast<int>(match - codes.begin());
}

void StockOpenDialog::OnInitDialog() {
    codes_ = TableOf(code_table).CollectCodes(CODE_KIND_SPOT);
    controls_.clear_items(List);
    for (std::size_t i = 0; i < codes_.size(); ++i)
        controls_.append_item(List, TableOf(code_table).FormatCodeLabel(codes_[i]), static_cast<long>(i));
    if (close_splash) close_splash();
}

// A negative index clears the name. Any other must lie within codes_, which is not checked here.
void StockOpenDialog::ShowCode(int index) {
    controls_.set_text(Name, index >= 0 ? CodeName(TableOf(code_table), codes_[static_cast<std::size_t>(index)])
                                        : std::string());
}

void StockOpenDialog::OnSelectionChange(int id) {
    if (id != List) return;
    const int index = controls_.selection(List);
    if (index < 0 || index >= static_cast<int>(codes_.size())) return;
    // Writing the code text searches the list again, as the user's typing does.
    controls_.set_text(CodeEdit, codes_[static_cast<std::size_t>(index)]);
    // The search stops at the first code that begins with the text, which may be another item:
    // with 72031 listed before 7203, choosing 7203 would end on 72031. Selecting again puts the
    // choice back.
    controls_.select(List, index);
    ShowCode(index);
}

void StockOpenDialog::OnTextChange(int id) {
    if (id != CodeEdit) return;
    const std::string text = Upper(controls_.text(CodeEdit));
    // An emptied field leaves the selection and the name as they were; a text without a match
    // clears both, through -1.
    if (text.empty()) return;
    const int match = MatchCodeText(codes_, text);
    controls_.select(List, match);
    ShowCode(match);
}

bool StockOpenDialog::OnDoubleClick(int id) {
    if (id != List) return false;
    // The item's code has to be in the field first, because OnOK does not look at the list.
    OnSelectionChange(List);
    return OnOK();
}

void StockOpenDialog::OnFocus(int id) {
    if (id == Name) controls_.focus(CodeEdit);
}

// An empty field is refused without a message, an unknown code with one. code_ changes only on
// success, and it holds the upper-case text, so "130a" is looked up and answered as "130A".
bool StockOpenDialog::OnOK() {
    const std::string text = Upper(controls_.text(CodeEdit));
    if (text.empty()) return false;
    std::string name;
    if (TableOf(code_table).LookupCodeName(text, name, CODE_KIND_SPOT)) {
        code_ = text;
        return true;
    }
    services_.Box(services_.String(IDS_BAD_CODE));
    controls_.focus(CodeEdit);
    return false;
}

void StockFavouriteChoice::OnInitDialog() {
    controls_.clear_items(favourite_ids::Choice);
    // An empty favourite still gets a blank item, since OnOK uses the item's position as the index
    // into favourites_.
    for (std::size_t i = 0; i < favourites_.size(); ++i)
        controls_.append_item(favourite_ids::Choice,
                              favourites_[i].empty() ? std::string() : TableOf(codes_).FormatCodeLabel(favourites_[i]),
                              static_cast<long>(i));
    controls_.select(favourite_ids::Choice, favourites_.empty() ? -1 : 0);
}

std::string StockFavouriteChoice::OnOK() const {
    const int selected = controls_.selection(favourite_ids::Choice);
    return selected >= 0 && selected < static_cast<int>(favourites_.size())
               ? favourites_[static_cast<std::size_t>(selected)]
               : std::string();
}

StockFavouriteDialog::StockFavouriteDialog(common::instrument::DialogControls& controls,
                                           std::shared_ptr<const StockCodeTables> codes,
                                           std::vector<std::string>& favourites)
    : codes_(std::move(codes)), favourites_(favourites),
      lists_(controls, {[codes = codes_](const std::string& code) {
                            return code.empty() ? std::string() : TableOf(codes).FormatCodeLabel(code);
                        },
                        CodeLess}) {}

void StockFavouriteDialog::OnInitDialog() {
    std::vector<std::string> others;
    // Codes that are already favourites are left out, so that a code does not stand in both lists
    // at the start.
    for (const std::string& code : TableOf(codes_).CollectCodes(CODE_KIND_SPOT))
        if (std::find(favourites_.begin(), favourites_.end(), code) == favourites_.end()) others.push_back(code);
    lists_.Start(favourites_, std::move(others));
}

bool EditStockFavourites(StockProfile& profile, const std::function<bool(std::vector<std::string>& favourites)>& dialog) {
    // The dialog edits a copy, so a cancelled or missing dialog leaves the profile as it was.
    std::vector<std::string> favourites = profile.Favourites();
    if (!dialog || !dialog(favourites)) return false;
    return profile.WriteFavourites(favourites);
}

} // namespace morvid::stock
