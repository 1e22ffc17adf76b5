#pragma once
// StockProfile: the settings object of the stock edition `morvids`. It is the shared settings
// object under the stock edition's profile ("Software\Corvane\morvid") with the step records
// and favourites named by code text: a code's "Kizami" value, else its entry of the defaults
// file "mordef<first character>.ini" in the settings folder, else the seven band steps.
#include "core/data/app_profile.h"
#include "stock/docs/stock_settings.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvid::stock {

inline constexpr char STOCK_PROFILE_APPLICATION[] = "morvid";
// The favourite when none can be read, and what an emptied list stores.
inline constexpr char DEFAULT_STOCK_FAVOURITE[] = "1001";

// The defaults file of a code: "mordef%c.ini" for a first byte that is printable ASCII other
// than a path separator; none for an empty code, a blank, a control byte or a byte of 0x80 up
// (half of a double-byte character).
std::optional<std::string> DefaultsFileName(std::string_view code);
// The favourites as stored: split at every "," (an empty last field is kept).
std::vector<std::string> SplitCodes(std::string_view text);
std::string JoinCodes(const std::vector<std::string>& codes);

class StockProfile : public PAppProfile, public StockSettings {
public:
    // Reads the favourites and loads the code table of the stock codes.
    explicit StockProfile(Hooks hooks = {});
    ~StockProfile() override;

    // StockSettings. GetKizami gives the edited record of a code when there is one.
    PKizami GetKizami(const std::string& code) const override;
    // Keeps the record and stores it at once.
    void SetKizami(const std::string& code, const PKizami& record) override;
    void ResetAllKizami() override;
    std::vector<std::string> Favourites() const override { return favourites_; }
    int TaxMethod() const override;
    std::shared_ptr<const StockCodeTables> CodeTable() const override { return code_table_; }

    // The stored record of a code (the cache not looked at): true for a value of 10, 34 or 11
    // bytes or a usable defaults entry; otherwise the seven-step default and false.
    bool ReadKizami(const std::string& code, PKizami& record) const;
    // The code's defaults entry: four fields (one step and the mode) or nine (seven steps, a step
    // of 0 keeping its band default; mode 0). false (record untouched) without one.
    bool LoadDefaultKizami(const std::string& code, PKizami& record) const;

    // An edit of many codes: records kept without being stored, then stored or dropped.
    void KeepKizami(const std::string& code, const PKizami& record) { edited_[code] = record; }
    bool SaveEditedKizami();
    void DropEditedKizami() { edited_.clear(); }
    // The records kept so far, to be put back when an edit is cancelled.
    std::map<std::string, PKizami> EditedKizami() const { return edited_; }
    void RestoreEditedKizami(std::map<std::string, PKizami> edited) { edited_ = std::move(edited); }

    // Reads the favourites by the stored value's type: a string split at every ",", a binary
    // value as 16-bit codes, anything else (or nothing) "1001".
    void ReadFavourites();
    // Stores the list joined with "," ("1001" for an empty list) and keeps it.
    bool WriteFavourites(const std::vector<std::string>& codes);

private:
    std::map<std::string, PKizami> edited_;
    std::vector<std::string> favourites_;
    std::shared_ptr<const StockCodeTables> code_table_;
};

} // namespace morvid::stock
