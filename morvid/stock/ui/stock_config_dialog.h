#pragma once
// The stock edition's code settings dialog (142, "Morvid  キザミ設定") without its window. Codes
// are texts; a code's step setting has seven price-band steps; there are no trading parameters.
// The all-codes form offers the favourites (1008) or every stock code (1007), one list shown at
// a time; the single-code form edits the code of a method window. Edits are kept in the settings
// object unsaved; the caller saves or drops them by how the dialog ended.
#include "rules/code_properties.h"
#include "rules/config_dialog.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace morvid::stock {

class StockProfile;

namespace stock_config_ids {
using namespace morvid::config_ids;
inline constexpr int AllCodes = List, FavouriteCodes = 1008;
inline constexpr int ShowFavourites = 1024, ShowAll = 1025;
inline constexpr int SameWindowCaption = 1043, OptimizeNote = 1026;
// The band steps, cheapest band first.
inline constexpr std::array<int, 7> BandSteps = {1103, 1104, 1105, 1106, 1107, 1108, 1109};
} // namespace stock_config_ids

// The range of a band step: "固定キザミ値\n1\n1000000".
inline constexpr int IDS_BAND_STEP_RANGE = 62035;

// The stock edition's strings, codes and box caption for the dialogs' rules.
DialogServices StockDialogServices(PAppProfile* profile);

class StockConfigDialog : public StepSettingRules {
public:
    // Optimises a code's variable step (its summary asked first); true when it changed the setting.
    using Optimizer = std::function<bool(const std::string& code, PKizami& setting)>;

    // The all-codes form.
    StockConfigDialog(DialogServices services, common::instrument::DialogControls& controls, StockProfile& profile);
    // The single-code form, starting from the method window's setting.
    StockConfigDialog(DialogServices services, common::instrument::DialogControls& controls, StockProfile& profile,
                      std::string code, const PKizami& setting);

    Optimizer optimizer;

    // The controls hidden and disabled until a form shows them.
    static void SetUpTemplate(common::instrument::DialogControls& controls);

    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnSelectionChange(int id) override;
    // The list choice, else the step buttons.
    void OnClicked(int id) override;

    bool single() const { return !code_.empty(); }
    bool save_flag() const { return save_; }
    const PKizami& setting() const { return setting_; }
    // The code being edited: the selected one of the list shown, else the single form's.
    std::string CurrentCode() const;

private:
    struct CodeList {
        int id;
        std::vector<std::string> codes;
        int index = 0; // the item whose setting the fields show
    };

    void Fill(CodeList& list, std::vector<std::string> codes);
    CodeList* ShownList();
    const CodeList* ShownList() const;
    void LoadCode(bool reload);
    void StoreCode() override;
    void OnListChoice(int id);
    void OnOptimize() override;
    void OnDefault() override;

    DialogServices services_;
    StockProfile& profile_;
    std::string code_;
    CodeList all_{stock_config_ids::AllCodes, {}};
    CodeList favourites_{stock_config_ids::FavouriteCodes, {}};
    bool save_ = false;
    // 0 the favourites, 1 every code; -1 in the single-code form.
    int choice_ = 0;
};

// The main window's command (all codes): OK saves every kept record, "保存せず変更" keeps them
// unsaved; cancel and 1016 put back what was kept before (1016 then posts the batch dialog).
// True when the edit was kept.
bool EditStockCodeProperties(StockProfile& profile, const CodePropertiesRun& run);
// A method window's code: the setting receives the edited one, saved only when the save box was
// ticked. 1 another window, 2 this window, 0 cancelled.
int EditStockCodePropertiesFor(StockProfile& profile, const std::string& code, PKizami& setting,
                               const CodePropertiesRun& run);

} // namespace morvid::stock
