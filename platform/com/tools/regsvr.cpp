// regsvr [-u] MODULE: registers (or with -u unregisters) an in-process server module by
// calling its DllRegisterServer (DllUnregisterServer). Exit 0 on success; otherwise the
// HRESULT is printed and the exit code is non-zero.
#include <platform/com/runtime.h>
#include <platform/standard_descriptors.h>
#include <platform/text_encoding.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Loads the module, looks up its register or unregister entry point, and calls it with COM
// initialised. Every failure goes through one helper that writes to standard error and hands back
// the exit code: 2 for usage, 3 for loading, 4 for a missing entry point, 1 when the entry point
// itself fails.
int fail(const std::string& text, int code) {
    platform::text::write_console(STDERR_FILENO, "regsvr: " + text + "\n");
    return code;
}

std::string hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    bool unregister = false;
    std::string module;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Accepted only ahead of the module; after it, "-u" falls through to the usage error, as
        // does a second module.
        if (arg == "-u" && module.empty())
            unregister = true;
        else if (module.empty() && !arg.empty() && arg.front() != '-')
            module = arg;
        else
            return fail("usage: regsvr [-u] MODULE", 2);
    }
    if (module.empty()) return fail("usage: regsvr [-u] MODULE", 2);

    std::string error;
    void* handle = platform::com::load_module(module, &error);
    if (!handle) return fail("cannot load " + module + ": " + error, 3);
    const char* entry_name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // Both entry points take no arguments and return an HRESULT, so one function type serves for
    // either.
    auto entry = reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(handle, entry_name));
    if (!entry) return fail(module + " has no " + entry_name, 4);
    CoInitialize(nullptr);
    const HRESULT hr = entry();
    // Comes before the result is examined, so that both outcomes balance CoInitialize.
    CoUninitialize();
    if (FAILED(hr)) return fail(std::string(entry_name) + " of " + module + " failed: " + hex(hr), 1);
    platform::text::write_console(STDOUT_FILENO, std::string(entry_name) + " of " + module + " succeeded.\n");
    return 0;
}
