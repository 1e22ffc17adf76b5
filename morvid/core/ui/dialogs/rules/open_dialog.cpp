/*
 * Turns a typed or picked code, a mode and a contract month into one packed 32-bit open value.
 * Typing and picking keep the code edit and the list in step, and both call Availability, which
 * refills the months and enables the controls that apply. OnOK reads the code from the edit, not
 * the list, and takes the enabled state of the controls as the sign of which parts belong in the
 * value. A list index is also the index in codes_, filled by OnInitDialog.
 */
#include "open_dialog.h"

#include "core/data/code_tables.h"
#include "core/data/delivery_time_list.h"
#include "core/ui/controls/month_text.h"

#include <cstdlib>

namespace morvid {

using namespace open_ids;

namespace {

// The order is the mode number: Mode() returns the index, OnOK packs it and Availability tests for
// 1, ModeMonths.
constexpr int MODE_RADIOS[] = {ModeStandard, ModeMonths, ModeFar, ModeNear};

// The number of decimal digits of a positive value.
int Digits(long value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

bool FillMonths(const std::shared_ptr<const CodeTables>& tables, common::instrument::DialogControls& controls, int id,
                std::int32_t code) {
    controls.clear_items(id);
    // A code of -1 skips the futures test and goes on to fill the list.
    if (code != -1 && !IsFuturesCode(OpenValueCode(code))) {
        controls.enable(id, false);
        return false;
    }
    controls.enable(id, true);
    PDeliveryTimeList months(tables);
    months.SetCode(OpenValueCode(code));
    for (ledra::Date month : months.months())
        controls.append_item(id, MonthText(month), month.value());
    return true;
}

ledra::Date ChosenMonth(const common::instrument::DialogControls& controls, int id) {
    const int selected = controls.selection(id);
    // FillMonths stored month.value() as the item data; this turns it back into a date.
    if (selected >= 0) return ledra::Date::from_value(static_cast<std::uint16_t>(controls.item_data(id, selected)));
    return ReadTypedMonth(controls.text(id));
}

int MatchCodePrefix(const std::vector<std::int32_t>& codes, int value) {
    if (value <= 0) return -1;
    const int wanted = Digits(value);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        long code = codes[i];
        if (code <= 0) continue;
        const int digits = Digits(code);
        if (wanted >= 4) {
            if (code == value) return static_cast<int>(i);
            continue;
        }
        if (digits < wanted) continue;
        // Cuts trailing digits until the lengths agree: for value 13, code 1301 loses two digits
        // and matches. Value 1301 has four digits and is compared whole, above.
        for (int d = digits; d > wanted; --d)
            code /= 10;
        if (code == value) return static_cast<int>(i);
    }
    return -1;
}

void COpenDialog::OnInitDialog() {
    codes_ = services_.codes ? services_.codes() : std::vector<std::int32_t>();
    controls_.clear_items(List);
    for (std::int32_t code : codes_)
        controls_.append_item(List, services_.code_label ? services_.code_label(code) : std::to_string(code), code);
    controls_.enable(Month, false);
    controls_.set_checked(ModeStandard, true);
    if (close_splash) close_splash();
}

int COpenDialog::Mode() const {
    for (int i = 0; i < 4; ++i)
        if (controls_.checked(MODE_RADIOS[i])) return i;
    return 0;
}

void COpenDialog::Availability(int index) {
    const bool valid = index >= 0 && index < static_cast<int>(codes_.size());
    const bool months =
        valid && FillMonths(services_.code_tables, controls_, Month, codes_[static_cast<std::size_t>(index)]);
    controls_.enable(ModeStandard, months);
    controls_.enable(ModeMonths, months);
    // FillMonths enables the list for a code with months, so this must follow it to turn the list
    // off again outside ModeMonths.
    controls_.enable(Month, months && Mode() == 1);
}

void COpenDialog::ShowSelection(int index) {
    std::string name;
    if (index >= 0 && index < static_cast<int>(codes_.size()))
        services_.Codes().LookupCodeName(OpenValueCode(codes_[static_cast<std::size_t>(index)]), name, 0xFF);
    controls_.set_text(Name, name);
}

void COpenDialog::OnSelectionChange(int id) {
    if (id != List) return;
    const int index = controls_.selection(List);
    if (index < 0) return;
    const std::int32_t code = codes_[static_cast<std::size_t>(index)];
    // Writing the code text would search the list again: its reaction is the user's typing.
    controls_.set_text(CodeEdit, std::to_string(code));
    // Selects the picked row again in case the text's search moved the selection to another.
    controls_.select(List, index);
    ShowSelection(index);
    Availability(index);
}

void COpenDialog::OnTextChange(int id) {
    if (id != CodeEdit) return;
    // atoi gives 0 for empty or non-numeric text, which leaves the list and the name as they are.
    const int value = std::atoi(controls_.text(CodeEdit).c_str());
    if (value <= 0) return;
    const int match = MatchCodePrefix(codes_, value);
    controls_.select(List, match);
    if (match >= 0) {
        Availability(match);
        ShowSelection(match);
    } else {
        controls_.enable(ModeStandard, false);
        controls_.enable(ModeMonths, false);
        controls_.set_text(Name, "");
    }
}

void COpenDialog::OnClicked(int id) {
    for (int radio : MODE_RADIOS)
        if (id == radio) controls_.enable(Month, controls_.checked(ModeMonths));
}

bool COpenDialog::OnDoubleClick(int id) {
    if (id == List) {
        const int index = controls_.selection(List);
        // OnOK reads the edit, so the picked code has to be written there first.
        if (index >= 0) controls_.set_text(CodeEdit, std::to_string(codes_[static_cast<std::size_t>(index)]));
        return OnOK();
    }
    if (id == Month && controls_.selection(Month) >= 0) return OnOK();
    return false;
}

void COpenDialog::OnFocus(int id) {
    if (id == Name) controls_.focus(CodeEdit);
}

bool COpenDialog::OnOK() {
    const std::string text = controls_.text(CodeEdit);
    if (text.empty()) return false;
    const int code = std::atoi(text.c_str());
    const ledra::Date month = ChosenMonth(controls_, Month);
    std::string name;
    // The range test comes before the cast to 16 bits, so a large number cannot wrap round to a
    // valid code.
    if (code >= 1 && code <= 10000 &&
        services_.Codes().LookupCodeName(static_cast<std::uint16_t>(code), name, CODE_KIND_CONTRACTS)) {
        const bool month_wanted = controls_.enabled(Month);
        if (!month_wanted || month) {
            std::uint32_t value = static_cast<std::uint16_t>(code);
            // Bits 28-31 hold the mode, 20-27 the year less 1900, 16-19 the month and 0-15 the
            // code. Code 101 with mode 1 and June 2024 gives 0x17C60065: 1, 0x7C for 124, 6 and
            // 0x0065.
            if (controls_.enabled(ModeStandard)) value |= static_cast<std::uint32_t>(Mode() & 0xF) << 28;
            if (month_wanted)
                value |= (static_cast<std::uint32_t>(month.year() - 1900) & 0xFF) << 20 |
                         static_cast<std::uint32_t>(month.month() & 0xF) << 16;
            value_ = static_cast<std::int32_t>(value);
            return true;
        }
        services_.Box(services_.String(IDS_NO_MONTH));
        controls_.focus(Month);
        return false;
    }
    services_.Box(services_.String(IDS_BAD_CODE));
    controls_.focus(CodeEdit);
    return false;
}

} // namespace morvid
