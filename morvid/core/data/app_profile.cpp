/*
 * Keeps the application's settings in the user's profile, and the default kizami records and
 * futures parameters in files on the startup path. Kizami records and futures parameters pass
 * through in-memory lists: a value set there wins over the stored one until it is written or
 * dropped. An edit of the kizami records is bracketed by BackupKizami and then either
 * RestoreKizamiBackup or DiscardKizamiBackup. The two reader classes give the same answers as the
 * single lookups for many codes, from a listing or file read once. Construction also works out the
 * days without futures trading from the loaded stock data, which must be there first.
 */
#include "app_profile.h"

#include "code_tables.h"

#include <platform/private_profile.h>

#include <ledra/stock.h>

#include <algorithm>
#include <cstring>

namespace morvid {

namespace {

// The newest live profile, not owned. Each profile remembers the one before it and puts it back on
// destruction.
PAppProfile* current_profile = nullptr;

constexpr char SECTION_GENERAL[] = "General";
constexpr char SECTION_LINES[] = "Lines";
constexpr char SECTION_OPTIMIZE[] = "KizamiOptimize";
constexpr char SECTION_KIZAMI[] = "Kizami";
constexpr char SECTION_FAVOURITES[] = "Favorites";
constexpr char SECTION_WINDOW[] = "WindowInfo-Summary";

} // namespace

PAppProfile* CurrentAppProfile() {
    return current_profile;
}

bool PKizamiNode::Exchange(const PAppProfile& profile, int mode) {
    // Applies to all modes, so even DELETE_ALL, which does not use the code otherwise, needs a
    // positive one.
    if (code <= 0) return false;
    const std::string key = std::to_string(code);
    const platform::Profile& p = profile.profile();
    switch (mode) {
    case READ_PROFILE: {
        // Set before reading, so a code without a stored record still leaves a record of count 1
        // behind, along with the false result.
        record.SetCount(1);
        std::optional<Bytes> bytes = p.get_binary(SECTION_KIZAMI, key);
        return bytes && DecodeKizami(*bytes, record);
    }
    case WRITE_PROFILE: {
        const Bytes bytes = EncodeKizami(record);
        // An empty encoding counts as failure and is not written, so the stored record stays as it
        // was.
        return !bytes.empty() && p.write_binary(SECTION_KIZAMI, key, bytes);
    }
    case READ_DEFAULTS: {
        record.SetCount(1);
        std::optional<std::string> entry =
            platform::private_profile::read(MakeStartupPath(DEFAULT_KIZAMI_FILE), SECTION_KIZAMI, key);
        return entry && ParseDefaultKizami(*entry, record);
    }
    case DELETE_ALL:
        return platform::settings::delete_tree(platform::Hive::User, p.key(SECTION_KIZAMI));
    default:
        return false;
    }
}

// The order matters. current_profile is set first, so the hooks can already reach this object
// through CurrentAppProfile, though it is not complete yet: the font hook runs before the
// favourites are loaded. The code tables come last because they are built from no_futures_days_.
PAppProfile::PAppProfile(Hooks hooks, std::string application)
    : hooks_(std::move(hooks)), profile_(std::move(application)), previous_(current_profile) {
    current_profile = this;
    if (hooks_.load_font) hooks_.load_font(*this);
    Favourites(false);
    if (hooks_.load_line_styles) hooks_.load_line_styles(*this);
    BuildNoFuturesDays();
    code_tables_ = CodeTables::Load(no_futures_days_);
}

// Writes nothing: kizami records set without saving and futures parameters not flushed are lost
// here. Profiles must be destroyed in reverse order of creation, since a newer one puts back its
// previous_ pointer without checking it.
PAppProfile::~PAppProfile() {
    if (hooks_.free_line_styles) hooks_.free_line_styles(*this);
    FreeChain(working_);
    FreeChain(backup_);
    params_.clear();
    if (hooks_.free_font) hooks_.free_font(*this);
    if (current_profile == this) current_profile = previous_;
}

int PAppProfile::DefaultDayWidth(int n) {
    // A negative n asks for the width, 70 if none is stored. Otherwise n is written, and the
    // result is 1 or 0 for success, not a width.
    if (n < 0) return profile_.get_int(SECTION_GENERAL, "DefaultDayWidth", 70);
    return profile_.write_int(SECTION_GENERAL, "DefaultDayWidth", n) ? 1 : 0;
}

bool PAppProfile::AutoOpen(int& value, bool write) {
    if (write) return profile_.write_int(SECTION_GENERAL, "AutoOpen", value);
    value = profile_.get_int(SECTION_GENERAL, "AutoOpen", 1);
    return true;
}

bool PAppProfile::ProfileLineStyle(int index, std::uint32_t& style, std::uint32_t& colour, bool write) {
    // style and colour are left untouched in this case, unlike a missing entry, which fills in the
    // defaults and also returns false.
    if (index < 0 || index >= LINE_STYLE_COUNT) return false;
    if (write) return profile_.write_binary(SECTION_LINES, LineStyleNames[index], EncodeLineStyle({style, colour}));
    LineStyle line = DefaultLineStyle(index);
    std::optional<Bytes> bytes = profile_.get_binary(SECTION_LINES, LineStyleNames[index]);
    const bool stored = bytes && DecodeLineStyle(*bytes, line);
    style = line.style;
    colour = line.colour;
    return stored;
}

bool PAppProfile::ProfileKizamiOptimize(OptimizeOptions& options, bool write) {
    if (write) return profile_.write_binary(SECTION_OPTIMIZE, "Options", EncodeOptimizeOptions(options));
    std::optional<Bytes> bytes = profile_.get_binary(SECTION_OPTIMIZE, "Options");
    // Options that are missing or do not decode are reset as a whole, so no partly decoded values
    // get out. Reading therefore reports true in either case.
    if (!bytes || !DecodeOptimizeOptions(*bytes, options)) options = OptimizeOptions();
    return true;
}

void PAppProfile::GetWindowInfo(WindowRect* rect, int* show, int* child_show, int* action_bar) const {
    GetWindowInfo(profile_, rect, show, child_show, action_bar);
}

void PAppProfile::GetWindowInfo(const platform::Profile& profile, WindowRect* rect, int* show, int* child_show,
                                int* action_bar) {
    // Each pointer may be null when the caller does not want that value. With nothing stored, all
    // four edges are -32768, an empty rectangle.
    if (rect) {
        rect->left = profile.get_int(SECTION_WINDOW, "X", -32768);
        rect->top = profile.get_int(SECTION_WINDOW, "Y", -32768);
        // Sums that do not fit stay at the limit.
        const long long right = static_cast<long long>(rect->left) + profile.get_int(SECTION_WINDOW, "Width", 0);
        const long long bottom = static_cast<long long>(rect->top) + profile.get_int(SECTION_WINDOW, "Height", 0);
        // For example, a stored X of 2147483647 with a Width of 10 gives 2147483657 in 64 bits and
        // is held at 2147483647.
        rect->right = static_cast<int>(std::clamp<long long>(right, INT32_MIN, INT32_MAX));
        rect->bottom = static_cast<int>(std::clamp<long long>(bottom, INT32_MIN, INT32_MAX));
    }
    if (show) *show = profile.get_int(SECTION_WINDOW, "Maximized", 5);
    if (child_show) *child_show = profile.get_int(SECTION_WINDOW, "ChildMaximized", 5);
    if (action_bar) *action_bar = profile.get_int(SECTION_WINDOW, "ActionBar", 1);
}

bool PAppProfile::SetWindowInfo(const WindowRect& rect, int show, int child_show, int action_bar) {
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    // Checked before the first write, so a refused rectangle changes nothing: left -2147483648
    // with right 0 would need a width of 2147483648. The writes below stop at the first failure,
    // and values written before it stay.
    if (width < INT32_MIN || width > INT32_MAX || height < INT32_MIN || height > INT32_MAX) return false;
    return profile_.write_int(SECTION_WINDOW, "X", rect.left) && profile_.write_int(SECTION_WINDOW, "Y", rect.top) &&
           profile_.write_int(SECTION_WINDOW, "Width", static_cast<int>(width)) &&
           profile_.write_int(SECTION_WINDOW, "Height", static_cast<int>(height)) &&
           profile_.write_int(SECTION_WINDOW, "Maximized", show) &&
           profile_.write_int(SECTION_WINDOW, "ChildMaximized", child_show) &&
           profile_.write_int(SECTION_WINDOW, "ActionBar", action_bar);
}

bool PAppProfile::Favourites(bool write) {
    if (write) {
        if (favourites_.empty()) {
            platform::settings::delete_value(platform::Hive::User, profile_.key(SECTION_FAVOURITES), "Codes");
            // Success is judged by the value being absent afterwards, so clearing a list that was
            // never stored also succeeds.
            return !profile_.get_binary(SECTION_FAVOURITES, "Codes");
        }
        return profile_.write_binary(SECTION_FAVOURITES, "Codes", EncodeFavourites(favourites_));
    }
    std::optional<Bytes> bytes = profile_.get_binary(SECTION_FAVOURITES, "Codes");
    favourites_ = bytes ? DecodeFavourites(*bytes) : std::vector<std::uint16_t>();
    // The list is never empty after loading. Saving an empty list deletes the value, so the next
    // load brings back the default favourite.
    if (favourites_.empty()) favourites_ = {DEFAULT_FAVOURITE};
    return true;
}

// The move assignment takes next out of the old head before deleting that head, so each deleted
// node has no successor left to destroy.
void PAppProfile::FreeChain(std::unique_ptr<PKizamiNode>& head) {
    // One node at a time: a long chain must not recurse.
    while (head)
        head = std::move(head->next);
}

PKizamiNode* PAppProfile::FindNode(std::int32_t code) const {
    for (PKizamiNode* node = working_.get(); node; node = node->next.get())
        if (node->code == code) return node;
    return nullptr;
}

// A record in the working list wins. Otherwise the stored one is read into a temporary and not
// cached, so reading does not add to what SaveAllKizami writes. record is overwritten even when
// the result is false.
bool PAppProfile::GetKizami(std::int32_t code, PKizami& record) const {
    if (const PKizamiNode* node = FindNode(code)) {
        record.CopyFrom(node->record);
        return true;
    }
    PKizamiNode temporary;
    temporary.code = code;
    const bool read = temporary.Exchange(*this, PKizamiNode::READ_PROFILE);
    record.CopyFrom(temporary.record);
    return read;
}

PAppProfile::KizamiReader::KizamiReader(const PAppProfile& profile)
    : profile_(profile),
      stored_(platform::settings::value_names(platform::Hive::User, profile.profile().key(SECTION_KIZAMI))) {
    // Sorted as text for the binary search, so "10" comes before "9". The names are taken once: a
    // record stored later is seen through the working list alone, and the profile must outlive the
    // reader.
    std::sort(stored_.begin(), stored_.end());
}

bool PAppProfile::KizamiReader::Get(std::int32_t code, PKizami& record) const {
    // A record set and not yet written wins, and a stored one is read as GetKizami reads it.
    if (code <= 0 || profile_.FindNode(code) ||
        std::binary_search(stored_.begin(), stored_.end(), std::to_string(code)))
        return profile_.GetKizami(code, record);
    // What GetKizami gives a code without a stored record.
    PKizamiNode temporary;
    // Reached for a positive code that is neither in the list nor stored, which saves a lookup in
    // the settings. Codes of 0 or less go to GetKizami above, because there Exchange gives up
    // before setting the count and the record comes out differently.
    temporary.code = code;
    temporary.record.SetCount(1);
    record.CopyFrom(temporary.record);
    return false;
}

bool PAppProfile::SetKizami(std::int32_t code, const PKizami& record, bool save) {
    PKizamiNode* node = FindNode(code);
    if (!node) {
        // Points at the link to fill and not at a node, so an empty list needs no special case and
        // new codes go to the end.
        std::unique_ptr<PKizamiNode>* tail = &working_;
        while (*tail)
            tail = &(*tail)->next;
        *tail = std::make_unique<PKizamiNode>();
        node = tail->get();
        node->code = code;
        // The result is not needed: a code without a stored record starts with count 1.
        node->Exchange(*this, PKizamiNode::READ_PROFILE);
    }
    node->record.CopyFrom(record);
    // Without save the record waits in the working list for SaveAllKizami. If a write fails, the
    // new record stays in the list.
    return save ? node->Exchange(*this, PKizamiNode::WRITE_PROFILE) : true;
}

bool PAppProfile::LoadDefaultKizami(std::int32_t code, PKizami& record) const {
    PKizamiNode temporary;
    temporary.code = code;
    // On failure record is left as the caller had it, unlike in GetKizami.
    if (!temporary.Exchange(*this, PKizamiNode::READ_DEFAULTS)) return false;
    record.CopyFrom(temporary.record);
    return true;
}

bool PAppProfile::BackupKizami() {
    // One backup at a time: a second call is refused until the first has been restored or
    // discarded, so the state at the start of the edit cannot be overwritten.
    if (backup_) return false;
    // An empty working list still gets a backup: it marks the edit as cancellable.
    backup_ = std::make_unique<PKizamiNode>();
    // The head node carries no record; the copies hang behind it in the same order as the working
    // list.
    std::unique_ptr<PKizamiNode>* tail = &backup_->next;
    for (const PKizamiNode* node = working_.get(); node; node = node->next.get()) {
        *tail = std::make_unique<PKizamiNode>();
        (*tail)->code = node->code;
        (*tail)->record.CopyFrom(node->record);
        tail = &(*tail)->next;
    }
    return true;
}

bool PAppProfile::SaveAllKizami() {
    // Stops at the first failure. Nodes before it are already stored, and the list is kept, so the
    // call can be repeated.
    for (PKizamiNode* node = working_.get(); node; node = node->next.get())
        if (!node->Exchange(*this, PKizamiNode::WRITE_PROFILE)) return false;
    return true;
}

void PAppProfile::RestoreKizamiBackup() {
    // Without a backup this just empties the working list, and later reads come from the stored
    // records. Records already written to the profile are not undone.
    FreeChain(working_);
    if (backup_) {
        working_ = std::move(backup_->next);
        // next was moved out above, so this frees the head node alone.
        backup_.reset();
    }
}

void PAppProfile::DiscardKizamiBackup() {
    // Ends the edit by accepting it: the working list stays and BackupKizami can be called again.
    FreeChain(backup_);
}

void PAppProfile::ClearKizamiCache() {
    FreeChain(working_);
}

bool PAppProfile::ResetAllKizami() {
    FreeChain(working_);
    PKizamiNode all;
    // Any positive code would do; it is there to pass the check in Exchange, and DELETE_ALL
    // removes the whole section. A backup, if there is one, is not touched.
    all.code = 1;
    return all.Exchange(*this, PKizamiNode::DELETE_ALL);
}

namespace {

constexpr char SECTION_FUTURES_PARAMS[] = "Params";

// A code's parameters from its line of the parameter file; the defaults when it has none.
bool FuturesParamOfEntry(const std::optional<std::string>& entry, PFuturesParam& param) {
    if (!entry) {
        param.SetDefaults();
        return false;
    }
    return ParseFuturesParam(*entry, param);
}

} // namespace

// The code in param selects the line, so it must be set before reading. An invalid code returns
// false and leaves param unchanged.
bool PAppProfile::FuturesParamFile(PFuturesParam& param, bool write) const {
    if (!param.IsValidCode()) return false;
    const std::string file = MakeStartupPath(FUTURES_PARAM_FILE);
    const std::string key = std::to_string(param.code);
    if (write) return platform::private_profile::write(file, SECTION_FUTURES_PARAMS, key, FormatFuturesParam(param));
    return FuturesParamOfEntry(platform::private_profile::read(file, SECTION_FUTURES_PARAMS, key), param);
}

bool PAppProfile::GetFuturesParam(PFuturesParam& param) const {
    // Pending parameters are looked at before the code is checked for validity. SetFuturesParam
    // keeps one entry per code, so the search direction does not change the result.
    for (auto it = params_.rbegin(); it != params_.rend(); ++it) {
        if (it->code == param.code) {
            param = *it;
            return true;
        }
    }
    return FuturesParamFile(param, false);
}

PAppProfile::FuturesParamReader::FuturesParamReader(const PAppProfile& profile) : profile_(profile) {
    std::optional<std::string> contents = platform::private_profile::contents(MakeStartupPath(FUTURES_PARAM_FILE));
    // entries_ stays unset when the file has no readable contents, and Get then gives the
    // defaults.
    if (!contents) return;
    entries_.emplace();
    for (auto& [key, value] : platform::private_profile::section_entries(*contents, SECTION_FUTURES_PARAMS))
        entries_->emplace(std::move(key), std::move(value));
}

bool PAppProfile::FuturesParamReader::Get(PFuturesParam& param) const {
    // Parameters set and not yet written win, as GetFuturesParam has them.
    for (auto it = profile_.params_.rbegin(); it != profile_.params_.rend(); ++it) {
        if (it->code == param.code) {
            param = *it;
            return true;
        }
    }
    if (!param.IsValidCode()) return false;
    // The line is parsed where the reader keeps it.
    if (entries_) {
        auto found = entries_->find(std::to_string(param.code));
        // The lines are those from when the reader was made. After FlushFuturesParams has written
        // new values and cleared params_, an existing reader still answers with the old line.
        if (found != entries_->end()) return ParseFuturesParam(found->second, param);
    }
    return FuturesParamOfEntry(std::nullopt, param);
}

void PAppProfile::SetFuturesParam(const PFuturesParam& param) {
    for (auto it = params_.rbegin(); it != params_.rend(); ++it) {
        if (it->code == param.code) {
            *it = param;
            return;
        }
    }
    params_.push_back(param);
}

bool PAppProfile::FlushFuturesParams() {
    bool ok = true;
    for (auto it = params_.rbegin(); it != params_.rend(); ++it)
        ok = FuturesParamFile(*it, true) && ok;
    // Cleared even after a failure: a parameter that could not be written is gone from memory too,
    // and later reads take what the file holds.
    params_.clear();
    return ok;
}

void PAppProfile::DropFuturesParams() {
    params_.clear();
}

void PAppProfile::BuildNoFuturesDays() {
    no_futures_days_.clear();
    // Indexed by calendar position, the same index that ledra::Stock::date takes. An entry becomes
    // true when at least one of the chosen contracts was not closed on that day.
    std::vector<bool> marked(ledra::Stock::Days, false);
    bool any = false;
    auto stock = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    ledra::StockIndexRec* rec = ledra::Stock::index.begin();
    const int records = ledra::Stock::num_records();
    // Index slots after the first 0xFFFF are not looked at, even if num_records is higher.
    for (int i = 0; i < records && rec[i].slot != 0xFFFF; ++i) {
        const char* code = ledra::Stock::names.get(rec[i].namepos).code.c_str();
        const int month = rec[i].delivery.month();
        if (!rec[i].delivery || (month != 6 && month != 12)) continue;
        // Comparing up to 8 characters includes the terminating zero, so this is an exact match:
        // "5810" is not taken for "581".
        if (std::strncmp(code, "581", 8) != 0 && std::strncmp(code, "635", 8) != 0) continue;
        stock->select(&rec[i]);
        // A contract that cannot be read does not count towards any, so if none can be read the
        // list stays empty.
        if (!stock->read(0, ledra::Stock::Days)) continue;
        any = true;
        // A day closed in one contract but open in another is marked. Days outside the range of
        // each contract read stay unmarked and are listed below.
        for (int p = stock->begin(); p < stock->end(); ++p)
            if (!stock->is_closed(p)) marked[p] = true;
    }
    // Without any such contract nothing tells a day without futures trading.
    if (!any) return;
    for (int p = 0; p < ledra::Stock::Days; ++p) {
        const ledra::Date d = ledra::Stock::date(p);
        // Positions without a date are skipped.
        if (d && !marked[p]) no_futures_days_.push_back(d);
    }
}

int PAppProfile::IsFuturesTradingDay(ledra::Date date) const {
    // A date counts as a trading day unless it was listed, so the answer is 1 for all dates when
    // no contract was found, and also for dates the calendar does not hold.
    return std::find(no_futures_days_.begin(), no_futures_days_.end(), date) == no_futures_days_.end() ? 1 : 0;
}

} // namespace morvid
