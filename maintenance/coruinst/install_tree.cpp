/*
 * Removes single items below a root folder and lists what remains. Paths are walked one part at a
 * time through open folder descriptors that refuse links, so a folder replaced by a link on the
 * way makes the step fail instead of leading outside. relative_below yields the plain relative
 * paths that remove_below requires, since remove_below does not check the parts itself.
 */
#include "install_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace coruinst {

namespace {

// Empty parts are kept: a//b gives a, an empty part and b, and an empty string gives one empty
// part, so back() is valid on any result.
std::vector<std::string> split(const std::string& relative) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= relative.size()) {
        std::string::size_type slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        parts.push_back(relative.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// O_NOFOLLOW guards only the last part of a path, so name must be a single part.
int open_folder_at(int dir, const char* name) {
    return openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Takes over dir and closes it on both paths. A folder that cannot be listed is reported itself.
void collect(int dir, const std::string& path, std::vector<std::string>& out) {
    DIR* d = fdopendir(dir);
    if (!d) {
        close(dir);
        out.push_back(path);
        return;
    }
    bool empty = true;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        empty = false;
        // Fails for files and links, and for folders that cannot be opened; these are listed by
        // their own path.
        int sub = open_folder_at(dirfd(d), name.c_str());
        if (sub >= 0)
            collect(sub, path + "/" + name, out);
        else
            out.push_back(path + "/" + name);
    }
    closedir(d);
    if (empty) out.push_back(path);
}

} // namespace

std::string relative_below(const std::string& root, const std::string& path) {
    // The separator test keeps /opt/app2/x from passing as below /opt/app.
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
        return {};
    std::string relative = path.substr(root.size() + 1);
    for (const std::string& part : split(relative))
        if (part.empty() || part == "." || part == "..") return {};
    return relative;
}

Removal remove_below(const std::string& root, const std::string& relative, bool folder) {
    std::vector<std::string> parts = split(relative);
    int dir = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return errno == ENOENT ? Removal::Missing : Removal::Failed;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        int next = open_folder_at(dir, parts[i].c_str());
        // close may change errno, which the caller reads for the reason.
        int error = errno;
        close(dir);
        if (next < 0) {
            errno = error;
            return error == ENOENT ? Removal::Missing : Removal::Failed;
        }
        dir = next;
    }
    const char* name = parts.back().c_str();
    struct stat st {};
    Removal result = Removal::Removed;
    // Looks at the link itself, so a link to a folder is unlinked like a file.
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        result = errno == ENOENT ? Removal::Missing : Removal::Failed;
    } else if (S_ISDIR(st.st_mode) && !folder) {
        errno = EISDIR;
        result = Removal::Failed;
    } else if (folder && !S_ISDIR(st.st_mode)) {
        // Something else stands where the install made a folder: not the install's to remove.
        errno = ENOTDIR;
        result = Removal::Failed;
    } else if (unlinkat(dir, name, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
        // A folder that still has contents fails here; an item that vanished since the check
        // counts as Missing.
        result = errno == ENOENT ? Removal::Missing : Removal::Failed;
    }
    int error = errno;
    close(dir);
    errno = error;
    return result;
}

std::vector<std::string> leftovers(const std::string& root) {
    std::vector<std::string> out;
    int dir = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        // A missing root leaves nothing to report; one that cannot be opened is itself a leftover.
        if (errno != ENOENT) out.push_back(root);
        return out;
    }
    collect(dir, root, out);
    return out;
}

} // namespace coruinst
