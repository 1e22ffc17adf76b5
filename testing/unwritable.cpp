/*
 * Keeps a path from being written while an Unwritable object lives; the destructor undoes it, but
 * only if the constructor succeeded. Permission bits don't hold back root, so root gets the
 * immutable flag instead.
 */
#include <testing/unwritable.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {

bool set_immutable(const std::string& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The flags are read first so that the file's other flags survive the change.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

Unwritable::Unwritable(std::string path) : path_(std::move(path)) {
    if (::geteuid() == 0) {
        immutable_ = ok_ = set_immutable(path_, true);
        return;
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return;
    mode_ = st.st_mode & 07777;
    // Mode 0644 becomes 0444; mode_ keeps 0644 for the destructor.
    ok_ = ::chmod(path_.c_str(), mode_ & ~0222u) == 0;
}

int Unwritable::error() const {
    return immutable_ ? EPERM : EACCES;
}

Unwritable::~Unwritable() {
    if (!ok_) return;
    if (immutable_)
        set_immutable(path_, false);
    else
        ::chmod(path_.c_str(), mode_);
}

} // namespace testing_support
