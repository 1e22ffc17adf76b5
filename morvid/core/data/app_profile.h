#pragma once
// PAppProfile: the one settings object of a position-method program. It reads and writes the
// program's profile ("Software\Corvane\MorvidFutures" of the user's settings) and the settings
// files "mor_def.ini" and "futures.ini", and caches step records and trading parameters so that
// an edit of many codes can be cancelled exactly. It takes no lock.
#include "code_tables.h"
#include "profile_values.h"

#include "core/engine/pkizami.h"

#include <platform/settings_store.h>

#include <ledra/date.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvid {

class PAppProfile;

// The profile of the futures edition.
inline constexpr char PROFILE_APPLICATION[] = "MorvidFutures";
inline constexpr char DEFAULT_KIZAMI_FILE[] = "mor_def.ini";
inline constexpr char FUTURES_PARAM_FILE[] = "futures.ini";
// The favourite when none is stored.
inline constexpr std::uint16_t DEFAULT_FAVOURITE = 581;

// One cached step record.
struct PKizamiNode {
    enum { READ_PROFILE = 0, WRITE_PROFILE = 1, READ_DEFAULTS = 2, DELETE_ALL = 3 };

    std::unique_ptr<PKizamiNode> next;
    std::int32_t code = 0;
    PKizami record;

    // Moves the record: 0 reads the code's profile value, 1 writes it, 2 reads the code's
    // "mor_def.ini" entry, 3 deletes every stored record. 0 and 2 reset the record first. A code
    // of 0 or less does nothing and gives false.
    bool Exchange(const PAppProfile& profile, int mode);
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class PAppProfile {
public:
    // What the program's views and dialogs add: the display font and the line pens.
    struct Hooks {
        std::function<void(PAppProfile&)> load_font;
        std::function<void(PAppProfile&)> load_line_styles;
        std::function<void(PAppProfile&)> free_line_styles;
        std::function<void(PAppProfile&)> free_font;
    };

    // In this order: empty caches, the font, the favourites, the line pens, the days without
    // futures trading, the code tables. The newest profile is the current one until it ends.
    explicit PAppProfile(Hooks hooks = {}, std::string application = PROFILE_APPLICATION);
    // Writes nothing. An edition's settings object derives from it.
    virtual ~PAppProfile();
    PAppProfile(const PAppProfile&) = delete;
    PAppProfile& operator=(const PAppProfile&) = delete;

    const platform::Profile& profile() const { return profile_; }

    // General values. DefaultDayWidth: n < 0 reads (70), else writes n and gives 1 on success.
    int DefaultDayWidth(int n);
    bool AutoOpen(int& value, bool write);
    // Reads (true only for an 8-byte value; the default otherwise) or writes one of the six.
    bool ProfileLineStyle(int index, std::uint32_t& style, std::uint32_t& colour, bool write);
    bool ProfileKizamiOptimize(OptimizeOptions& options, bool write);
    void GetWindowInfo(WindowRect* rect, int* show, int* child_show, int* action_bar) const;
    // The same from a profile before the settings object exists (the main window is made first).
    static void GetWindowInfo(const platform::Profile& profile, WindowRect* rect, int* show, int* child_show,
                              int* action_bar);
    bool SetWindowInfo(const WindowRect& rect, int show, int child_show, int action_bar);
    // Reads the favourites (none stored: 581) or writes them (an empty list deletes the value).
    bool Favourites(bool write);
    std::vector<std::uint16_t>& favourites() { return favourites_; }
    const std::vector<std::uint16_t>& favourites() const { return favourites_; }

    // Step records.
    bool GetKizami(std::int32_t code, PKizami& record) const;
    bool SetKizami(std::int32_t code, const PKizami& record, bool save);
    bool LoadDefaultKizami(std::int32_t code, PKizami& record) const;
    bool BackupKizami();
    bool SaveAllKizami();
    void RestoreKizamiBackup();
    void DiscardKizamiBackup();
    void ClearKizamiCache();
    bool ResetAllKizami();
    bool HasKizamiBackup() const { return backup_ != nullptr; }
    // GetKizami's answers for a batch that asks for every code's: the names of the records
    // stored are listed when the reader is made, and a code without one is answered without
    // reading the settings again.
    class KizamiReader {
    public:
        explicit KizamiReader(const PAppProfile& profile);
        bool Get(std::int32_t code, PKizami& record) const;

    private:
        const PAppProfile& profile_;
        std::vector<std::string> stored_; // sorted
    };

    // Trading parameters.
    bool FuturesParamFile(PFuturesParam& param, bool write) const;
    bool GetFuturesParam(PFuturesParam& param) const;
    // GetFuturesParam's answers over one read of the parameter file, for a batch that asks for
    // every code's: the file is read when the reader is made, not once per code.
    class FuturesParamReader {
    public:
        explicit FuturesParamReader(const PAppProfile& profile);
        bool Get(PFuturesParam& param) const;

    private:
        const PAppProfile& profile_;
        // The file's parameter lines by key; none when the file cannot be read.
        std::optional<std::unordered_map<std::string, std::string>> entries_;
    };
    void SetFuturesParam(const PFuturesParam& param);
    bool FlushFuturesParams();
    void DropFuturesParams();

    // Days without futures trading.
    void BuildNoFuturesDays();
    int IsFuturesTradingDay(ledra::Date date) const;
    const std::vector<ledra::Date>& NoFuturesDays() const { return no_futures_days_; }

    // The code tables the program loaded with its settings; each document and batch keeps the
    // ones it started with.
    const std::shared_ptr<const CodeTables>& code_tables() const { return code_tables_; }

    // Where the profile's font and pens live: the views that fill them own their meaning.
    std::shared_ptr<void> font;
    std::shared_ptr<void> line_pens;

private:
    static void FreeChain(std::unique_ptr<PKizamiNode>& head);
    PKizamiNode* FindNode(std::int32_t code) const;

    Hooks hooks_;
    platform::Profile profile_;
    std::unique_ptr<PKizamiNode> working_;
    std::unique_ptr<PKizamiNode> backup_;
    std::vector<PFuturesParam> params_;
    std::vector<ledra::Date> no_futures_days_;
    std::vector<std::uint16_t> favourites_;
    std::shared_ptr<const CodeTables> code_tables_;
    PAppProfile* previous_;
};

// The program's settings object, for the parts that reach it through the application; null when
// none exists.
PAppProfile* CurrentAppProfile();

} // namespace morvid
