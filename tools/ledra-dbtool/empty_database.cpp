#include "empty_database.h"

#include <platform/file_io.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace dbtool {

namespace {

constexpr long CalendarSize = 0x4000;
constexpr long IndexSize = 0x600000;
constexpr long NamesSize = 0xC0000;

bool write_all(int fd, const std::vector<unsigned char>& bytes)
{
    return platform::write_all(fd, bytes.data(), bytes.size());
}

} // namespace

std::string make_empty_database(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return path + ": " + std::strerror(errno);
    // The whole index region is unused records: the table counts up to the highest record in
    // use, so zeros there would read as 262144 records of slot 0.
    bool ok = write_all(fd, std::vector<unsigned char>(CalendarSize, 0)) &&
              write_all(fd, std::vector<unsigned char>(IndexSize, 0xFF)) &&
              write_all(fd, std::vector<unsigned char>(NamesSize, 0));
    std::string error = ok ? "" : path + ": " + std::strerror(errno);
    if (::close(fd) != 0 && ok) error = path + ": " + std::strerror(errno);
    if (!error.empty()) ::unlink(path.c_str());
    return error;
}

} // namespace dbtool
