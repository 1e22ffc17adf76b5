/*
 * Looks up and stores step records and the favourites list under a code's text in the user's
 * settings store. A lookup falls through in order: the records held in edited_, the stored binary
 * value, the code's entry in a defaults file, and last the seven band steps. Edits of many codes
 * gather in edited_ and hide the stored values until they are saved or dropped, while SetKizami
 * writes one record at once. Favourites are read in the constructor and held in favourites_, which
 * every write replaces.
 */
#include "stock/settings/stock_profile.h"

#include "core/data/profile_values.h"
#include "stock/data/stock_code_tables.h"

#include <platform/private_profile.h>
#include <platform/settings_store.h>

namespace morvid::stock {

namespace {

constexpr char SECTION_KIZAMI[] = "Kizami";
constexpr char SECTION_FAVOURITES[] = "Favorites";
constexpr char FAVOURITES_VALUE[] = "Codes";
constexpr char SECTION_OPTIMIZE[] = "KizamiOptimize";
constexpr char OPTIMIZE_VALUE[] = "Options";

// The stored lengths of a step record: one step, seven steps, and the older form.
bool StoredLength(std::size_t size) {
    // The length is tested before DecodeKizami sees the bytes, so a value of 18 bytes, say, is
    // passed over and the defaults entry is tried.
    return size == 10 || size == 34 || size == 11;
}

// Only one- and seven-step records have a stored form here: other counts take the band steps
// for the steps they lack.
PKizami StorableRecord(const PKizami& record) {
    if (record.count() == 1 || record.count() == 7) return record;
    // Steps {2, 4, 8} become {2, 4, 8, 50, 100, 1000, 10000}: the first three stay and the band
    // steps fill places 3 to 6. With more than seven steps the resize cuts the rest and the loop
    // does nothing.
    PKizami stored = record;
    PKizami bands;
    bands.SetCount(7);
    stored.steps.resize(7);
    for (int i = record.count(); i < 7; ++i)
        stored.steps[static_cast<std::size_t>(i)] = bands.steps[static_cast<std::size_t>(i)];
    return stored;
}

} // namespace

std::optional<std::string> DefaultsFileName(std::string_view code) {
    if (code.empty()) return std::nullopt;
    // The byte becomes part of a file name, so a separator here would change the path. Unsigned, a
    // byte from 0x80 up compares as above 0x7E whatever the sign of char.
    const unsigned char first = static_cast<unsigned char>(code.front());
    if (first < 0x21 || first > 0x7E || first == '/' || first == '\\') return std::nullopt;
    return "mordef" + std::string(1, static_cast<char>(first)) + ".ini";
}

std::vector<std::string> SplitCodes(std::string_view text) {
    std::vector<std::string> codes;
    // Every pass adds one field, so even an empty text gives a list of one empty code.
    for (;;) {
        const std::size_t at = text.find(',');
        codes.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return codes;
        text.remove_prefix(at + 1);
    }
}

std::string JoinCodes(const std::vector<std::string>& codes) {
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) text += ',';
        text += codes[i];
    }
    return text;
}

// The base is built before the members and the body, so profile() can be used by ReadFavourites.
StockProfile::StockProfile(Hooks hooks)
    : PAppProfile(std::move(hooks), STOCK_PROFILE_APPLICATION), code_table_(StockCodeTables::Load()) {
    ReadFavourites();
}

StockProfile::~StockProfile() = default;

PKizami StockProfile::GetKizami(const std::string& code) const {
    if (auto it = edited_.find(code); it != edited_.end()) return it->second;
    PKizami record;
    // The result can be ignored: when nothing is found, the record already holds the seven band
    // steps.
    ReadKizami(code, record);
    return record;
}

void StockProfile::SetKizami(const std::string& code, const PKizami& record) {
    const PKizami stored = StorableRecord(record);
    // A record kept earlier by KeepKizami would otherwise go on hiding the value written below.
    edited_.erase(code);
    if (code.empty()) return;
    profile().write_binary(SECTION_KIZAMI, code, EncodeKizami(stored));
}

void StockProfile::ResetAllKizami() {
    edited_.clear();
    // The defaults files are not touched, so later reads fall back to them before the band steps.
    platform::settings::delete_tree(platform::Hive::User, profile().key(SECTION_KIZAMI));
}

int StockProfile::TaxMethod() const {
    OptimizeOptions options;
    // With no stored value the method stays the one a new OptimizeOptions starts with.
    if (auto bytes = profile().get_binary(SECTION_OPTIMIZE, OPTIMIZE_VALUE)) DecodeOptimizeOptions(*bytes, options);
    return options.tax_method;
}

bool StockProfile::ReadKizami(const std::string& code, PKizami& record) const {
    record.SetCount(1);
    if (!code.empty()) {
        std::optional<Bytes> bytes = profile().get_binary(SECTION_KIZAMI, code);
        if (bytes && StoredLength(bytes->size()) && DecodeKizami(*bytes, record)) return true;
        if (LoadDefaultKizami(code, record)) return true;
    }
    record.SetCount(7);
    return false;
}

bool StockProfile::LoadDefaultKizami(const std::string& code, PKizami& record) const {
    const std::optional<std::string> file = DefaultsFileName(code);
    if (!file) return false;
    const std::optional<std::string> entry = platform::private_profile::read(MakeStartupPath(*file), SECTION_KIZAMI, code);
    PKizami read;
    if (!entry || !ParseDefaultKizami(*entry, read)) return false;
    // A step of 0 stands for "not given": 2,0,20,0,0,0,0 becomes 2,5,20,50,100,1000,10000. A
    // one-step entry is taken as it is.
    if (read.count() == 7) {
        PKizami bands;
        bands.SetCount(7);
        for (std::size_t i = 0; i < 7; ++i)
            if (read.steps[i] == 0) read.steps[i] = bands.steps[i];
    }
    record = read;
    return true;
}

bool StockProfile::SaveEditedKizami() {
    bool written = true;
    // The write stands before "&& written", so one failure does not keep the remaining records
    // from being written.
    for (const auto& [code, record] : edited_)
        written = profile().write_binary(SECTION_KIZAMI, code, EncodeKizami(StorableRecord(record))) && written;
    edited_.clear();
    return written;
}

void StockProfile::ReadFavourites() {
    const std::optional<platform::SettingsValue> value =
        platform::settings::get(platform::Hive::User, profile().key(SECTION_FAVOURITES), FAVOURITES_VALUE);
    favourites_.clear();
    if (value && value->type == platform::ValueType::String) {
        favourites_ = SplitCodes(value->text);
    } else if (value && value->type == platform::ValueType::Binary) {
        for (std::uint16_t code : DecodeFavourites(value->bytes))
            favourites_.push_back(std::to_string(code));
    }
    // Reached for a missing value, another type or a binary value without codes; a string has
    // given at least one field.
    if (favourites_.empty()) favourites_ = {DEFAULT_STOCK_FAVOURITE};
}

bool StockProfile::WriteFavourites(const std::vector<std::string>& codes) {
    favourites_ = codes.empty() ? std::vector<std::string>{DEFAULT_STOCK_FAVOURITE} : codes;
    return profile().write_string(SECTION_FAVOURITES, FAVOURITES_VALUE, JoinCodes(favourites_));
}

} // namespace morvid::stock
