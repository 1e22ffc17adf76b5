/*
 * Finds instruments by part of their name and turns the chosen match into a code. Typing rebuilds
 * the match list, where each row carries its index in the instrument table; selecting a row
 * follows that index to fill the code edit, and OK copies the edit into codeText. The controls
 * must be attached before OnInitDialog, which also ensures the table.
 */
#include "selection/name_search.h"

#include "common/instrument/code_text.h"
#include "common/instrument/instrument_table.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace chart::selection {

using namespace search_ids;

namespace {

// The bytes 0xA1 to 0xDF between the two ranges are single-byte katakana, so they count as whole
// characters.
bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The text with single-byte Latin capitals lowered, and where each of its characters starts.
std::string fold(const std::string& text, std::vector<bool>* starts) {
    std::string out = text;
    if (starts) starts->assign(text.size(), false);
    for (std::size_t i = 0; i < out.size();) {
        if (starts) (*starts)[i] = true;
        unsigned char c = static_cast<unsigned char>(out[i]);
        // Skips a two-byte character whole, since its trail byte can equal a capital: in 83 41 the
        // 41 stays, where a plain lowering would make it 61. A lead byte that ends the text is
        // treated as a single byte.
        if (is_lead_byte(c) && i + 1 < out.size()) {
            i += 2;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
        ++i;
    }
    return out;
}

} // namespace

bool name_contains(const std::string& name, const std::string& part) {
    std::vector<bool> starts;
    std::string folded = fold(name, &starts);
    std::string wanted = fold(part, nullptr);
    if (wanted.empty()) return true;
    // A hit inside a character is passed over and the search goes on one byte later: in 83 61 61
    // the part "A", folded to 61, is found at 1, rejected, then accepted at 2.
    for (std::size_t at = folded.find(wanted); at != std::string::npos; at = folded.find(wanted, at + 1))
        if (starts[at]) return true;
    return false;
}

void NameSearch::OnInitDialog() {
    common::instrument::InstrumentTable::Ensure();
    controls_->set_text(Count, "0");
}

void NameSearch::OnTextChanged(int id) {
    if (!controls_ || id != Text) return;
    std::string part = controls_->text(Text);
    // An emptied edit leaves the last matches and their count standing.
    if (part.empty()) return;
    controls_->clear_items(Matches);
    std::vector<std::pair<std::string, int>> found;
    for (int i = 0; i < common::instrument::InstrumentTable::count(); ++i)
        if (name_contains(common::instrument::InstrumentTable::entry(i).name, part))
            found.emplace_back(common::instrument::InstrumentTable::entry(i).name, i);
    // The list shows the names in the order of their bytes.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // After sorting, a row no longer equals its table position, so the table index travels as item
    // data.
    for (const auto& [name, index] : found)
        controls_->append_item(Matches, name, index);
    controls_->set_text(Count, std::to_string(found.size()));
}

void NameSearch::OnSelectionChanged(int id) {
    if (!controls_ || id != Matches) return;
    int position = controls_->selection(Matches);
    if (position < 0) return;
    int index = static_cast<int>(controls_->item_data(Matches, position));
    if (index < 0 || index >= common::instrument::InstrumentTable::count()) return;
    controls_->set_text(Code,
                        common::instrument::upper_code_text(common::instrument::InstrumentTable::entry(index).code));
}

// Only answers whether to close; the caller copies the code and ends the dialog.
bool NameSearch::OnDoubleClick(int id) {
    return controls_ && id == Matches && controls_->selection(Matches) >= 0;
}

void NameSearch::OnOK() {
    if (controls_) codeText = controls_->text(Code);
}

} // namespace chart::selection
