// The symbols a shared object exports: the defined global and weak entries of its dynamic
// symbol table, read from the file, so a test can tell what a loader could bind to.
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace com_test {

// Empty when the file cannot be read or is no 64-bit ELF object.
inline std::set<std::string> module_exports(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    auto fits = [&](std::size_t offset, std::size_t size) {
        return offset <= file.size() && size <= file.size() - offset;
    };
    Elf64_Ehdr header;
    if (!fits(0, sizeof header)) return names;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
    auto section = [&](std::size_t i, Elf64_Shdr& s) {
        const std::size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
        if (i >= header.e_shnum || !fits(at, sizeof s)) return false;
        std::memcpy(&s, file.data() + at, sizeof s);
        return true;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols, strings;
        if (!section(i, symbols) || symbols.sh_type != SHT_DYNSYM || !section(symbols.sh_link, strings)) continue;
        if (!fits(symbols.sh_offset, symbols.sh_size) || !fits(strings.sh_offset, strings.sh_size)) break;
        for (std::size_t k = 1; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + symbols.sh_offset + k * sizeof sym, sizeof sym);
            const unsigned bind = ELF64_ST_BIND(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE))
                continue;
            if (sym.st_name >= strings.sh_size) continue;
            const char* name = file.data() + strings.sh_offset + sym.st_name;
            // AddressSanitizer marks each exported variable with an indicator of its own.
            if (std::strncmp(name, "__odr_asan", 10) == 0) continue;
            names.emplace(name, strnlen(name, strings.sh_size - sym.st_name));
        }
    }
    return names;
}

// What every server module exports and nothing more: its four entry points and the
// description its type information is made from.
inline const std::set<std::string> server_exports = {"ComTypeLibrary", "DllCanUnloadNow", "DllGetClassObject",
                                                     "DllRegisterServer", "DllUnregisterServer"};

} // namespace com_test
