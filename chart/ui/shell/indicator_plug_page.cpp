/*
 * Edits the list of indicator classes kept under numbered profile values. The list box is the
 * working copy: OnInitPage fills it, the buttons change it, and only OnOK writes it back.
 * Registering or unregistering a DLL, by contrast, runs the module's own entry point at once,
 * whether or not the page is confirmed later. CreateControls has to run first, since the handlers
 * work on the edit field and list it makes.
 */
#include "shell/indicator_plug_page.h"

#include "model/user_indicators.h"

#include <ledra/activex_indicator.h>
#include <platform/com/com.h>
#include <platform/com/runtime.h>
#include <platform/message_box.h>
#include <platform/text_encoding.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace chart {

using platform::MbAnswer;
using platform::MbButtons;
using platform::MbIcon;
using platform::ui::from_wx;
using platform::ui::to_wx;
using platform::ui::wx_id;

namespace {

constexpr const char* kSection = "UsersIndicator";
constexpr const char* kNotAPlugIn = "IndicatorPlug の DLL ではありません。";
constexpr const char* kAdminHint =
    "管理者権限が足りない場合、登録できないことがあります。いったんLumetraと CorMenu を終わらせ、CorMenu "
    "をマウスの右ボタンで「管理者で実行」して登録してみてください。登録できると次回から管理者で実行する必要は"
    "ありません。";

// Where long has 64 bits a negative code would print as sixteen digits; the mask keeps the low
// eight, so -2147467259 gives "80004005".
std::string hex(long code) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
    return text;
}

using platform::com::Bstr;

// Whether one interface of the class has a function named "NumInSequences"; its failing code otherwise.
HRESULT HasNumInSequences(ITypeInfo& info, bool& found) {
    TYPEATTR* attr = nullptr;
    HRESULT hr = info.GetTypeAttr(&attr);
    if (FAILED(hr)) return hr;
    // Copied out because the attributes may not be read after their release. Releasing at once
    // also means the early returns below have nothing to free.
    const WORD functions = attr->cFuncs;
    info.ReleaseTypeAttr(attr);
    for (UINT f = 0; f < functions && !found; ++f) {
        FUNCDESC* desc = nullptr;
        if (FAILED(hr = info.GetFuncDesc(f, &desc))) return hr;
        const MEMBERID member = desc->memid;
        info.ReleaseFuncDesc(desc);
        Bstr name;
        if (FAILED(hr = info.GetDocumentation(member, name.put(), nullptr, nullptr, nullptr))) return hr;
        // The name must match exactly, case included; a hit ends the loop.
        found = name.cp932() == "NumInSequences";
    }
    return S_OK;
}

HRESULT ScanClass(ITypeInfo& info, bool& found) {
    TYPEATTR* attr = nullptr;
    HRESULT hr = info.GetTypeAttr(&attr);
    if (FAILED(hr)) return hr;
    const bool coclass = attr->typekind == TKIND_COCLASS;
    const WORD interfaces = attr->cImplTypes;
    info.ReleaseTypeAttr(attr);
    // Other kinds of type are no error, only no candidate, so the scan of the library goes on past
    // them.
    if (!coclass) return S_OK;
    for (UINT i = 0; i < interfaces && !found; ++i) {
        HREFTYPE ref = 0;
        if (FAILED(hr = info.GetRefTypeOfImplType(i, &ref))) return hr;
        platform::com::Ref<ITypeInfo> implemented;
        if (FAILED(hr = info.GetRefTypeInfo(ref, implemented.put()))) return hr;
        if (FAILED(hr = HasNumInSequences(*implemented, found))) return hr;
    }
    return S_OK;
}

void Exclaim(const std::string& text, const std::string& caption) {
    platform::message_box(text, caption, MbButtons::Ok, MbIcon::Warning);
}

} // namespace

IndicatorPlugPage::IndicatorPlugPage(const platform::Profile& profile)
    : PropertyPage("IndicatorPlug"), profile_(profile) {
    // File choice goes through this member, so a caller can replace the box. It gives a UTF-8
    // path, or nothing when cancelled.
    chooseModule = [this]() -> std::optional<std::string> {
        wxFileDialog box(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                         to_wx("IndicatorPlug DLL (*.so)|*.so"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (box.ShowModal() != wxID_OK) return std::nullopt;
        return box.GetPath().utf8_string();
    };
}

void IndicatorPlugPage::CreateControls() {
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* modules = new wxBoxSizer(wxHORIZONTAL);
    auto* add_module = new wxButton(this, wx_id(RegisterDll), to_wx("&DLL追加..."));
    auto* remove_module = new wxButton(this, wx_id(UnregisterDll), to_wx("D&LL削除..."));
    modules->Add(add_module, 0, wxRIGHT, 4);
    modules->Add(remove_module, 0);
    body->Add(modules, 0, wxALL, 4);
    body->Add(new wxStaticText(this, wxID_ANY, to_wx("クラス名を指定して追加(&C):")), 0, wxLEFT | wxTOP, 4);
    auto* add_row = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxTextCtrl(this, wx_id(ClassEdit), wxEmptyString, wxDefaultPosition, wxSize(240, -1));
    auto* add = new wxButton(this, wx_id(Add), to_wx("追加(&D)"));
    add_row->Add(edit_, 1, wxRIGHT, 4);
    add_row->Add(add, 0);
    body->Add(add_row, 0, wxEXPAND | wxALL, 4);
    body->Add(new wxStaticText(this, wxID_ANY, to_wx("組み込まれているクラス(&I):")), 0, wxLEFT | wxTOP, 4);
    auto* list_row = new wxBoxSizer(wxHORIZONTAL);
    // The list sorts itself, so OnOK numbers the classes in sorted order, not in the order they
    // were added.
    list_ = new wxListBox(this, wx_id(List), wxDefaultPosition, wxSize(240, 120), 0, nullptr, wxLB_SINGLE | wxLB_SORT);
    auto* remove = new wxButton(this, wx_id(Remove), to_wx("削除(&T)"));
    list_row->Add(list_, 1, wxEXPAND | wxRIGHT, 4);
    list_row->Add(remove, 0);
    body->Add(list_row, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(body);

    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    add_module->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRegisterDll(); });
    remove_module->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUnregisterDll(); });
}

void IndicatorPlugPage::OnInitPage() {
    list_->Clear();
    // Keys run from 1 without a gap: the first empty value ends the list, and anything stored
    // after it is not read.
    for (int key = 1;; ++key) {
        const std::string prog_id = profile_.get_string(kSection, std::to_string(key));
        if (prog_id.empty()) break;
        list_->Append(to_wx(prog_id));
    }
}

std::vector<std::string> IndicatorPlugPage::Classes() const {
    std::vector<std::string> classes;
    // Before CreateControls there is no list, and the result is empty.
    for (unsigned i = 0; list_ && i < list_->GetCount(); ++i)
        classes.push_back(from_wx(list_->GetString(i)));
    return classes;
}

void IndicatorPlugPage::OnOK() {
    const std::vector<std::string> classes = Classes();
    // Two classes are written as "1" and "2", and "3" is then emptied as the end mark.
    for (std::size_t i = 0; i < classes.size(); ++i)
        profile_.write_string(kSection, std::to_string(i + 1), classes[i]);
    // The empty value ends the list for every reader; longer earlier lists are not read beyond it.
    profile_.write_string(kSection, std::to_string(classes.size() + 1), "");
    // Done after the values are written, so that nothing held from the earlier list remains.
    UserIndicators().clear();
}

// Tries the class out before listing it. A failure does not refuse the name but asks, and Yes adds
// it all the same; only an empty field is turned away outright.
void IndicatorPlugPage::OnAdd() {
    const std::string prog_id = from_wx(edit_->GetValue());
    if (prog_id.empty()) {
        Exclaim("左の欄にクラス名を指定して「追加」ボタンを押してください。", "クラスの追加");
        return;
    }
    // The text stands directly between the class name and the code, which is why the texts passed
    // in begin with a space.
    auto ask = [&](const std::string& text, HRESULT code) {
        return platform::message_box("クラス " + prog_id + text + hex(code), "クラス名の確認", MbButtons::YesNo,
                                     MbIcon::Question) == MbAnswer::Yes;
    };
    {
        // The inner scope ends the trial object's life before the name goes into the list.
        ledra::ActiveXIndicator indicator;
        HRESULT hr = indicator.bind(prog_id.c_str());
        if (FAILED(hr)) {
            if (!ask(" のオブジェクトを作成できません。登録しますか。", hr)) return;
        } else {
            long value = 0;
            hr = indicator.get_version(value);
            // The second property is asked for only if the first succeeded, so hr keeps the first
            // failure for the question. The values are not used; being able to read them is the
            // test.
            if (SUCCEEDED(hr)) hr = indicator.get_num_in_sequences(value);
            if (FAILED(hr) && !ask(" には IndicatorPlug に必須のプロパティがありません。登録しますか。", hr)) return;
        }
    }
    list_->Append(to_wx(prog_id));
    // ChangeValue empties the field without sending a text event.
    edit_->ChangeValue(wxEmptyString);
}

void IndicatorPlugPage::OnRemove() {
    const int selected = list_->GetSelection();
    if (selected == wxNOT_FOUND) {
        Exclaim("削除したいクラスを一覧から選択し、削除ボタンを押してください。", "クラスの削除");
        return;
    }
    // Only the row goes; the class's DLL stays registered.
    list_->Delete(static_cast<unsigned>(selected));
}

// Gives the classes that have a NumInSequences function as "Library.Class", the form in which they
// are listed and stored. Returns 0 or the failing code; after a failure the vector may hold the
// classes found so far, so check the result first.
long IndicatorPlugPage::ScanPlugInClasses(const std::string& path, std::vector<std::string>& classes) {
    classes.clear();
    // In COM an already initialised thread answers S_FALSE, which FAILED does not count as a
    // failure.
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr)) return hr;
    const std::u16string wide = platform::text::utf8_to_utf16(path);
    platform::com::Ref<ITypeLib> library;
    if (FAILED(hr = LoadTypeLib(wide.c_str(), library.put()))) return hr;
    Bstr name;
    // Index -1 asks for the name of the library itself; the same value further down asks for the
    // type's own name, not a member's.
    if (FAILED(hr = library->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr))) return hr;
    const std::string library_name = name.cp932();
    const UINT count = library->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
        platform::com::Ref<ITypeInfo> info;
        if (FAILED(hr = library->GetTypeInfo(i, info.put()))) return hr;
        Bstr class_name;
        if (FAILED(hr = info->GetDocumentation(-1, class_name.put(), nullptr, nullptr, nullptr))) return hr;
        const std::string type_name = class_name.cp932();
        // Reset for each type, since the scan only ever sets it on a hit and skips its loops when
        // it is already true.
        bool found = false;
        if (FAILED(hr = ScanClass(*info, found))) return hr;
        if (found) classes.push_back(library_name + "." + type_name);
    }
    return 0;
}

// True means that path holds a value and classes is not empty, which both callers rely on. A
// cancelled choice returns false without a message.
bool IndicatorPlugPage::ChooseAndScan(std::optional<std::string>& path, std::vector<std::string>& classes) {
    path = chooseModule();
    if (!path) return false;
    // A library that reads well but has no matching class is refused with the same message as one
    // that cannot be read.
    if (ScanPlugInClasses(*path, classes) < 0 || classes.empty()) {
        Exclaim(kNotAPlugIn, platform::text::utf8_to_cp932(*path));
        return false;
    }
    return true;
}

void IndicatorPlugPage::OnRegisterDll() {
    std::optional<std::string> path;
    std::vector<std::string> classes;
    if (!ChooseAndScan(path, classes)) return;
    const std::string caption = platform::text::utf8_to_cp932(*path);
    std::string error;
    errno = 0;
    void* module = platform::com::load_module(*path, &error);
    if (!module) {
        std::fprintf(stderr, "%s\n", error.c_str());
        Exclaim("DLL を読み込めません: " + std::to_string(errno), caption);
        return;
    }
    auto entry = reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module, "DllRegisterServer"));
    // Cleared again so that a 0 afterwards means the registration failed without setting errno;
    // the hint about administrator rights is added in just that case.
    errno = 0;
    if (!entry || entry() != 0) {
        // Saved at once, before building the text can change errno.
        const int number = errno;
        std::string text = "DLL を登録できません: " + std::to_string(number);
        if (number == 0) text += std::string("\n\n") + kAdminHint;
        Exclaim(text, caption);
        return;
    }
    // Registering a DLL again adds no second row for a class already listed, though the report
    // still names every class found.
    const std::vector<std::string> listed = Classes();
    std::string report = "登録しました:";
    for (const std::string& prog_id : classes) {
        if (std::find(listed.begin(), listed.end(), prog_id) == listed.end()) list_->Append(to_wx(prog_id));
        report += " " + prog_id;
    }
    platform::message_box(report, caption, MbButtons::Ok, MbIcon::Information);
}

void IndicatorPlugPage::OnUnregisterDll() {
    std::optional<std::string> path;
    std::vector<std::string> classes;
    if (!ChooseAndScan(path, classes)) return;
    const std::string caption = platform::text::utf8_to_cp932(*path);
    std::string error;
    void* module = platform::com::load_module(*path, &error);
    // A module that does not load leaves entry null and so ends in the same message as a failed
    // unregistration.
    if (!module) std::fprintf(stderr, "%s\n", error.c_str());
    auto entry =
        module
            ? reinterpret_cast<DllUnregisterServerFunction>(platform::com::module_symbol(module, "DllUnregisterServer"))
            : nullptr;
    // The list is touched only after the module has unregistered itself; a failure leaves all rows
    // in place.
    if (!entry || entry() != 0) {
        Exclaim("DLL を削除できません。", caption);
        return;
    }
    std::string report = "削除しました:";
    for (const std::string& prog_id : classes) {
        bool removed = false;
        // OnAdd does not look for duplicates, so a class may have several rows. Each pass deletes
        // one and then sets removed; with two equal rows the third search finds nothing and ends
        // the loop. The true makes the search case-sensitive.
        for (int at; (at = list_->FindString(to_wx(prog_id), true)) != wxNOT_FOUND; removed = true)
            list_->Delete(static_cast<unsigned>(at));
        // Classes that were not listed are left out, so the report can consist of its heading
        // alone.
        if (removed) report += " " + prog_id;
    }
    platform::message_box(report, caption, MbButtons::Ok, MbIcon::Information);
}

} // namespace chart
