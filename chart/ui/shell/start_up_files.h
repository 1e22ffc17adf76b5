#pragma once
// What a start finds before any document opens: the market database's folder (where the
// installation places the two sample documents) and the samples a new user gets.
#include <platform/settings_store.h>

#include <string>

namespace chart {

// The sample documents, name group first (CP932 names; UTF-8 on disk).
inline constexpr const char* kSampleNameGroup = "お気に入り.lqn";
inline constexpr const char* kSampleChart = "移動平均.lqg";

// The folder of the database file named by the machine's "Software\Corvane\Database" "Path":
// the path up to its last '/'. Read once and kept; an empty result (no value, a value of two
// bytes or fewer, no '/') is looked up again at the next call.
class DatabaseFolder {
public:
    const std::string& get();

private:
    std::string folder_;
};

// Copies each sample from `database_folder` into `folder` unless a file of that name exists
// there; only a complete copy is written as a start-up path ("PathLqn", "PathLqg"). A partial
// copy is removed. Paths are UTF-8; the profile holds them in CP932.
void copy_sample_files(const std::string& database_folder, const std::string& folder, const platform::Profile& profile);

// Start-up paths in the profile (CP932) and on disk (UTF-8).
std::string profile_path(const platform::Profile& profile, const char* section, const char* entry);
void write_profile_path(const platform::Profile& profile, const char* section, const char* entry,
                        const std::string& path);

} // namespace chart
