#pragma once
// The preferences sheet's page "IndicatorPlug" (dialog 156): the user indicators' ProgIDs, added
// by name or found in a plug-in module's type library when the module is registered, removed by
// hand or when their module is unregistered. OK writes the list to "UsersIndicator".
#include <platform/settings_store.h>
#include <platform/ui/property_sheet.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxListBox;
class wxTextCtrl;

namespace chart {

class IndicatorPlugPage : public platform::ui::PropertyPage {
public:
    enum Control { RegisterDll = 1133, UnregisterDll = 1134, ClassEdit = 1079, Add = 1131, List = 1078, Remove = 1132 };

    explicit IndicatorPlugPage(const platform::Profile& profile);

    void CreateControls() override;
    void OnInitPage() override;
    void OnOK() override;

    void OnAdd();
    void OnRemove();
    void OnRegisterDll();
    void OnUnregisterDll();

    // The plug-in classes a module's type library describes (library name "." class name), with
    // 0 or the failing call's code.
    static long ScanPlugInClasses(const std::string& path, std::vector<std::string>& classes);

    // The module chosen in the open-file box (UTF-8), nothing when cancelled; tests replace it.
    std::function<std::optional<std::string>()> chooseModule;
    // The list as shown (sorted).
    std::vector<std::string> Classes() const;

private:
    // The module the user chose and its classes; false (after the message) when there are none.
    bool ChooseAndScan(std::optional<std::string>& path, std::vector<std::string>& classes);

    const platform::Profile& profile_;
    wxTextCtrl* edit_ = nullptr;
    wxListBox* list_ = nullptr;
};

} // namespace chart
