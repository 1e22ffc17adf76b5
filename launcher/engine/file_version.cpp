/*
 * Reads a version out of an ELF file by walking its headers with positioned reads.
 * read_file_version checks the identification bytes and picks the 32-bit or 64-bit header types
 * for find_version, which looks up the named section and decodes four numbers after its magic. A
 * failed step yields no value, which file_version_text turns into an empty string.
 */
#include "file_version.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace launcher {
namespace {

// Owns the descriptor and closes it at the end of the scope. Pass it by reference: a copy would
// close the same descriptor twice.
struct File {
    int fd;
    explicit File(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd >= 0) ::close(fd);
    }
    bool read(std::uint64_t offset, void* out, std::size_t size) const {
        // pread leaves the file position alone, so reads can come in any order. A short read at
        // the end of the file counts as failure.
        return ::pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
    }
};

constexpr char kSection[] = ".corvane_version";
constexpr char kMagic[8] = {'C', 'O', 'R', 'V', 'V', 'E', 'R', 0};

template <class Ehdr, class Shdr> std::optional<std::array<std::uint16_t, 4>> find_version(const File& f) {
    Ehdr eh{};
    // The entry size must match because the table is read straight into an array of Shdr. The
    // count limit bounds the allocation, and the last test keeps the names index inside the table.
    if (!f.read(0, &eh, sizeof eh) || eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shnum > 4096 ||
        eh.e_shstrndx >= eh.e_shnum)
        return std::nullopt;
    std::vector<Shdr> sections(eh.e_shnum);
    if (!f.read(eh.e_shoff, sections.data(), sections.size() * sizeof(Shdr))) return std::nullopt;
    const Shdr& names = sections[eh.e_shstrndx];
    if (names.sh_size > (1u << 20)) return std::nullopt;
    // The extra zero byte ends the last name, so strcmp stops inside the buffer even if the table
    // lacks its own terminator.
    std::vector<char> strings(names.sh_size + 1, '\0');
    if (!f.read(names.sh_offset, strings.data(), names.sh_size)) return std::nullopt;
    for (const Shdr& s : sections) {
        if (s.sh_name >= names.sh_size || std::strcmp(strings.data() + s.sh_name, kSection) != 0) continue;
        unsigned char data[16];
        // Sixteen bytes are the 8 of the magic and four 2-byte numbers. A NOBITS section occupies
        // no bytes in the file. An unsuitable section is passed over and the search goes on.
        if (s.sh_size < sizeof data || s.sh_type == SHT_NOBITS || !f.read(s.sh_offset, data, sizeof data)) continue;
        if (std::memcmp(data, kMagic, sizeof kMagic) != 0) continue;
        std::array<std::uint16_t, 4> parts{};
        // Low byte first on every machine: bytes 2, 1 give 2 + 256 = 258.
        for (int i = 0; i < 4; ++i)
            parts[i] = static_cast<std::uint16_t>(data[8 + 2 * i] | data[9 + 2 * i] << 8);
        return parts;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::array<std::uint16_t, 4>> read_file_version(const std::string& path) {
    File f(path);
    if (f.fd < 0) return std::nullopt;
    unsigned char ident[EI_NIDENT];
    if (!f.read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    // Our own byte order only: the suite is built for the machine it runs on.
    if (ident[EI_DATA] != (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB)) return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64) return find_version<Elf64_Ehdr, Elf64_Shdr>(f);
    if (ident[EI_CLASS] == ELFCLASS32) return find_version<Elf32_Ehdr, Elf32_Shdr>(f);
    return std::nullopt;
}

std::string file_version_text(const std::string& path) {
    auto v = read_file_version(path);
    if (!v) return {};
    return std::to_string((*v)[0]) + "." + std::to_string((*v)[1]) + "." + std::to_string((*v)[2]) + "." +
           std::to_string((*v)[3]);
}

} // namespace launcher
