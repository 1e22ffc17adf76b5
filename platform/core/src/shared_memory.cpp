#include <platform/paths.h>
#include <platform/shared_memory.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

bool is_safe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

std::uint64_t fnv1a64(std::string_view s) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : s) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Short names of safe characters are kept as they are ("shm-<name>"); any other name keeps
// a readable, sanitised head and gets the hash of the whole name ("shmh-<head>-<hash>").
// The two prefixes differ, so a kept name never equals a hashed one.
std::string encode_name(std::string_view name) {
    bool plain = !name.empty() && name.size() <= 100 && name[0] != '.';
    for (char c : name)
        plain = plain && is_safe(c);
    if (plain) return "shm-" + std::string(name);
    std::string out = "shmh-";
    for (std::size_t i = 0; i < name.size() && i < 48; ++i)
        out += is_safe(name[i]) ? name[i] : '_';
    out += '-';
    static const char digits[] = "0123456789abcdef";
    std::uint64_t hash = fnv1a64(name);
    for (int shift = 60; shift >= 0; shift -= 4)
        out += digits[(hash >> shift) & 15];
    return out;
}

// Whole-file open-file-description locks: released when the last descriptor of this open
// goes away (also when the process is killed), and converted between shared and exclusive
// atomically, so no other creator can slip in while a fresh mapping is being set up.
bool set_lock(int fd, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// True when another open of the file holds a lock (a live holder).
bool other_holder(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

// Our own regular file, still the one the path names (not removed after we opened it).
bool usable(int fd, const std::string& path) {
    struct stat st {
    }, at{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink == 0) return false;
    return lstat(path.c_str(), &at) == 0 && at.st_dev == st.st_dev && at.st_ino == st.st_ino;
}

} // namespace

SharedMemory::~SharedMemory() {
    close();
}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept {
    *this = std::move(other);
}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
    if (this != &other) {
        close();
        std::swap(fd_, other.fd_);
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(existed_, other.existed_);
        std::swap(path_, other.path_);
    }
    return *this;
}

std::string SharedMemory::file_for(std::string_view name) {
    std::string dir = paths::runtime_dir();
    if (dir.empty()) return {};
    return paths::join(dir, encode_name(name));
}

bool SharedMemory::create(std::string_view name, std::size_t size) {
    close();
    if (size == 0) return false;
    const std::string path = file_for(name);
    if (path.empty()) return false;
    // A retry happens only when the file was removed between our open and our lock.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = paths::open_private(path, O_RDWR | O_CREAT, 0600);
        if (fd < 0) return false;
        bool existed = false;
        bool ok = true;
        if (!set_lock(fd, F_WRLCK, false)) {
            // Someone holds it: join, waiting out a creator that is still setting it up;
            // then try again for the exclusive lock in case that holder has just gone.
            ok = set_lock(fd, F_RDLCK, true);
            existed = ok && !set_lock(fd, F_WRLCK, false);
        }
        if (ok && !usable(fd, path)) {
            ::close(fd);
            continue;
        }
        struct stat st {};
        if (ok && !existed) // no live holder: start afresh, zero-filled
            ok = ftruncate(fd, 0) == 0 && ftruncate(fd, static_cast<off_t>(size)) == 0 && set_lock(fd, F_RDLCK, true);
        else if (ok)
            ok = fstat(fd, &st) == 0 &&
                 (static_cast<std::size_t>(st.st_size) >= size || ftruncate(fd, static_cast<off_t>(size)) == 0);
        void* data = ok ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (data == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        data_ = data;
        size_ = size;
        existed_ = existed;
        path_ = path;
        return true;
    }
    return false;
}

bool SharedMemory::open(std::string_view name) {
    close();
    const std::string path = file_for(name);
    if (path.empty()) return false;
    int fd = paths::open_private(path, O_RDWR);
    if (fd < 0) return false;
    // Probe before locking, so that looking at a stale file never makes it look alive;
    // look again once locked, as the holder may have gone in between.
    struct stat st {};
    bool ok = other_holder(fd) && set_lock(fd, F_RDLCK, true) && other_holder(fd) && usable(fd, path) &&
              fstat(fd, &st) == 0 && st.st_size > 0;
    void* data = ok ? mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                    : MAP_FAILED;
    if (data == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    data_ = data;
    size_ = static_cast<std::size_t>(st.st_size);
    existed_ = true;
    path_ = path;
    return true;
}

void SharedMemory::close() {
    if (data_) munmap(data_, size_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
    existed_ = false;
    path_.clear();
}

bool SharedMemory::remove() {
    if (fd_ < 0 || !usable(fd_, path_)) return false;
    return unlink(path_.c_str()) == 0;
}

} // namespace platform
