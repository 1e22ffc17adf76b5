#include <platform/file_io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool write_all(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool read_all(int fd, std::string& content)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

unsigned creation_mode(unsigned requested)
{
    // The mask is read, not set and put back: setting it would race with other threads creating files.
    std::ifstream status("/proc/self/status");
    std::string line;
    unsigned mask = 022;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    return requested & ~mask & 07777;
}

namespace {

// Writes the content complete under a temporary name beside `file` (synced, with the given mode)
// and gives it the file's name: over an existing file, or only when there is none. 0 when done,
// else the error number (EEXIST: a file of that name was there and stays).
int place_file(const std::string& file, std::string_view content, mode_t mode, bool replace)
{
    std::string::size_type slash = file.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    std::string temp = file + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, content) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        ok = (replace ? rename(temp.c_str(), file.c_str())
                      : renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE)) == 0;
        if (!ok) error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return error ? error : EIO;
    }
    // Make the rename itself durable.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}

} // namespace

bool replace_file(const std::string& file, std::string_view content, unsigned new_mode)
{
    struct stat st {};
    mode_t mode = stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : static_cast<mode_t>(creation_mode(new_mode));
    return place_file(file, content, mode, true) == 0;
}

int create_file(const std::string& file, std::string_view content, unsigned mode)
{
    struct stat st {};
    if (lstat(file.c_str(), &st) == 0) return EEXIST;
    return place_file(file, content, static_cast<mode_t>(creation_mode(mode)), false);
}

} // namespace platform
