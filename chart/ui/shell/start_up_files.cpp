/*
 * Finds the database folder from the machine's settings and gives a new user copies of the samples
 * kept there. The folder lookup caches its result, and each copy that succeeds is recorded in the
 * profile. Paths stay UTF-8 for file access and change to CP932 only at the profile.
 */
#include "shell/start_up_files.h"

#include "shell/lumet_preferences.h"

#include <platform/file_io.h>
#include <platform/paths.h>
#include <platform/text_encoding.h>

#include <fcntl.h>
#include <unistd.h>

namespace chart {

namespace {

// Creates the target exclusively; true only when every byte arrived.
bool copy_new_file(const std::string& source, const std::string& target) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string content;
    bool read = platform::read_all(in, content);
    ::close(in);
    if (!read) return false;
    // O_EXCL makes an existing target fail here, before the unlink below, so a user's own file is
    // neither overwritten nor removed.
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) return false;
    bool written = platform::write_all(out, content) && ::fsync(out) == 0;
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write.
    written = ::close(out) == 0 && written;
    if (!written) ::unlink(target.c_str());
    return written;
}

} // namespace

const std::string& DatabaseFolder::get() {
    if (!folder_.empty()) return folder_;
    auto path = platform::settings::get_string(platform::Hive::Machine, "Software\\Corvane\\Database", "Path");
    if (path && path->size() > 2) {
        std::size_t slash = path->rfind('/');
        // "/data/market.db" gives "/data", while "/market.db" has its slash at 0 and leaves the
        // folder empty.
        if (slash != std::string::npos) folder_ = path->substr(0, slash);
    }
    return folder_;
}

std::string profile_path(const platform::Profile& profile, const char* section, const char* entry) {
    return platform::text::cp932_to_utf8(profile.get_string(section, entry));
}

void write_profile_path(const platform::Profile& profile, const char* section, const char* entry,
                        const std::string& path) {
    profile.write_string(section, entry, platform::text::utf8_to_cp932(path));
}

void copy_sample_files(const std::string& database_folder, const std::string& folder,
                       const platform::Profile& profile) {
    if (database_folder.empty() || folder.empty()) return;
    struct Sample {
        const char* name;
        const char* entry;
    };
    for (const Sample& sample : {Sample{kSampleNameGroup, "PathLqn"}, Sample{kSampleChart, "PathLqg"}}) {
        std::string name = platform::text::cp932_to_utf8(sample.name);
        std::string target = platform::paths::join(folder, name);
        // A failed copy leaves the stored path as it was, and the loop goes on to the next sample.
        if (copy_new_file(platform::paths::join(database_folder, name), target))
            write_profile_path(profile, kPreferencesSection, sample.entry, target);
    }
}

} // namespace chart
