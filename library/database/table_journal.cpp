#include "table_journal.h"

#include <ledra/data_file.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ledra {

namespace {

// Layout: magic, region count, then per region its offset, size and bytes, then a checksum of
// everything before it. All numbers are 64-bit little-endian.
constexpr char Magic[8] = {'L', 'D', 'R', 'J', 'R', 'N', 'L', '1'};
// Regions are written in pieces, so that a kill can land inside one.
constexpr long Piece = 1 << 20;

TableJournal::StepHook step_hook = nullptr;

void step()
{
    if (step_hook) step_hook();
}

std::uint64_t fnv1a(std::uint64_t h, const unsigned char* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

constexpr std::uint64_t FnvBasis = 0xCBF29CE484222325ull;

void put64(std::vector<unsigned char>& out, std::uint64_t v)
{
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

std::uint64_t get64(const unsigned char* p)
{
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

bool pwrite_whole(int fd, const unsigned char* p, long size, long offset)
{
    while (size > 0) {
        ssize_t n = ::pwrite(fd, p, static_cast<std::size_t>(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool write_in_pieces(int fd, const unsigned char* p, long size, long offset)
{
    for (long done = 0; done < size; done += Piece) {
        step();
        if (!pwrite_whole(fd, p + done, std::min(Piece, size - done), offset + done)) return false;
    }
    return true;
}

bool sync_file(int fd)
{
    step();
    return ::fdatasync(fd) == 0;
}

// The journal's name entry must be on disk before the database is overwritten.
void sync_folder(const std::string& database)
{
    std::size_t slash = database.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : database.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    step();
    ::fsync(fd);
    ::close(fd);
}

// Only the table regions may be named by a journal: whatever a damaged or foreign journal
// says, it cannot reach the price blocks.
bool is_table_range(std::uint64_t offset, std::uint64_t size)
{
    return offset <= static_cast<std::uint64_t>(DataFile::PriceOffset) &&
           size <= static_cast<std::uint64_t>(DataFile::PriceOffset) - offset;
}

bool write_regions(int fd, const std::vector<TableJournal::Region>& regions)
{
    for (const auto& r : regions)
        if (!write_in_pieces(fd, r.bytes.data(), static_cast<long>(r.bytes.size()), r.offset)) return false;
    return sync_file(fd);
}

} // namespace

void TableJournal::set_step_hook(StepHook hook) { step_hook = hook; }

std::string TableJournal::path_for(const std::string& database) { return database + "-journal"; }

long TableJournal::commit(int fd, const std::string& database, const std::vector<Region>& regions)
{
    if (fd < 0) return -1;
    std::vector<unsigned char> head(Magic, Magic + sizeof Magic);
    put64(head, regions.size());
    std::uint64_t sum = fnv1a(FnvBasis, head.data(), head.size());
    long total = 0;
    std::vector<std::vector<unsigned char>> region_heads;
    for (const auto& r : regions) {
        std::vector<unsigned char> rh;
        put64(rh, static_cast<std::uint64_t>(r.offset));
        put64(rh, r.bytes.size());
        sum = fnv1a(sum, rh.data(), rh.size());
        sum = fnv1a(sum, r.bytes.data(), r.bytes.size());
        region_heads.push_back(std::move(rh));
        total += static_cast<long>(r.bytes.size());
    }
    std::vector<unsigned char> tail;
    put64(tail, sum);

    // The journal takes the database's permissions, so whoever may read the database may
    // also read a journal left beside it.
    struct stat st {};
    mode_t mode = ::fstat(fd, &st) == 0 ? (st.st_mode & 0666) : 0644;
    std::string path = path_for(database);
    int jfd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (jfd < 0) return -1;
    bool ok = true;
    long at = 0;
    auto append = [&](const unsigned char* p, long n) {
        ok = ok && write_in_pieces(jfd, p, n, at);
        at += n;
    };
    append(head.data(), static_cast<long>(head.size()));
    for (std::size_t k = 0; k < regions.size(); ++k) {
        append(region_heads[k].data(), static_cast<long>(region_heads[k].size()));
        append(regions[k].bytes.data(), static_cast<long>(regions[k].bytes.size()));
    }
    append(tail.data(), static_cast<long>(tail.size()));
    ok = ok && sync_file(jfd);
    if (::close(jfd) != 0) ok = false;
    if (!ok) {
        // Nothing of the database was touched: it still reads as before.
        ::unlink(path.c_str());
        return -1;
    }
    sync_folder(database);
    // From here a kill leaves a complete journal, which the next opener finishes.
    if (!replay(fd, database, regions)) return -1;
    return total;
}

TableJournal::State TableJournal::load(const std::string& database, std::vector<Region>& regions)
{
    regions.clear();
    int jfd = ::open(path_for(database).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (jfd < 0) return errno == ENOENT ? State::None : State::Incomplete;
    struct stat st {};
    std::vector<unsigned char> bytes;
    // A journal holds at most the three table regions and their headers.
    const long limit = DataFile::PriceOffset + 1024;
    bool ok = ::fstat(jfd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        long done = 0;
        while (ok && done < st.st_size) {
            ssize_t n = ::pread(jfd, bytes.data() + done, static_cast<std::size_t>(st.st_size - done), done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += n;
        }
    }
    ::close(jfd);
    if (!ok) return State::Incomplete;
    return parse(bytes, regions);
}

TableJournal::State TableJournal::parse(const std::vector<unsigned char>& bytes, std::vector<Region>& regions)
{
    regions.clear();
    const std::size_t size = bytes.size();
    if (size < sizeof Magic + 16 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) return State::Incomplete;
    if (get64(bytes.data() + size - 8) != fnv1a(FnvBasis, bytes.data(), size - 8)) return State::Incomplete;
    std::uint64_t count = get64(bytes.data() + sizeof Magic);
    std::size_t at = sizeof Magic + 8;
    std::vector<Region> found;
    for (std::uint64_t k = 0; k < count; ++k) {
        if (size - 8 - at < 16) return State::Incomplete;
        std::uint64_t offset = get64(bytes.data() + at), length = get64(bytes.data() + at + 8);
        at += 16;
        if (!is_table_range(offset, length) || length > size - 8 - at) return State::Incomplete;
        found.push_back(
            {static_cast<long>(offset), std::vector<unsigned char>(bytes.begin() + static_cast<long>(at),
                                                                   bytes.begin() + static_cast<long>(at + length))});
        at += length;
    }
    if (at != size - 8) return State::Incomplete;
    regions = std::move(found);
    return State::Complete;
}

bool TableJournal::replay(int fd, const std::string& database, const std::vector<Region>& regions)
{
    if (!write_regions(fd, regions)) return false;
    step();
    return ::unlink(path_for(database).c_str()) == 0 || errno == ENOENT;
}

void TableJournal::discard(const std::string& database) { ::unlink(path_for(database).c_str()); }

} // namespace ledra
