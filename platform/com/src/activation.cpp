// Initialisation counts, GUID text, ProgID lookups and class activation from the class
// registrations of the settings store.
#include <platform/com/runtime.h>
#include <platform/paths.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {

// Counted per thread, so a worker thread must initialise for itself before CoGetClassObject will
// serve it.
thread_local int initialised = 0;

// The user's registration overrides the machine's; the machine hive is read only when the user
// hive yields no value.
std::optional<std::string> class_value(std::string_view subkey, std::string_view name) {
    const std::string key = platform::com::classes_key(subkey);
    if (auto text = platform::settings::get_string(platform::Hive::User, key, name)) return text;
    return platform::settings::get_string(platform::Hive::Machine, key, name);
}

// A ProgID names one key below "Software\Classes"; anything that would name another place
// is no ProgID.
bool usable_prog_id(std::string_view prog_id) {
    return !prog_id.empty() && prog_id.size() <= 255 && prog_id.find('\\') == std::string_view::npos;
}

// Building a string view from a null pointer is undefined, so null becomes an empty view.
std::u16string_view view(LPCOLESTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

struct LoadedModules {
    // Recursive: a module's initialisers may themselves activate classes.
    std::recursive_mutex mutex;
    // Keyed by resolved path. Entries are added and never removed, so a handle once returned stays
    // valid.
    std::map<std::string, void*> by_path;
};

LoadedModules& loaded_modules() {
    static LoadedModules* modules = new LoadedModules(); // lives as long as the modules
    return *modules;
}

} // namespace

// A nested call returns S_FALSE, which is still success and needs its own CoUninitialize.
HRESULT CoInitialize(void*) {
    return ++initialised == 1 ? S_OK : S_FALSE;
}

// The threading model is ignored; each variant of initialisation moves the same count.
HRESULT CoInitializeEx(void* reserved, DWORD) {
    return CoInitialize(reserved);
}

void CoUninitialize() {
    // Without the guard an unmatched call would leave -1, and the next CoInitialize would only
    // reach 0, with activation still refused.
    if (initialised > 0) --initialised;
}

HRESULT OleInitialize(void* reserved) {
    return CoInitialize(reserved);
}

void OleUninitialize() {
    CoUninitialize();
}

// Needs 39 units, 38 characters and the null, and returns that count; 0 means nothing was written.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
    if (!text || capacity < 39) return 0;
    const std::string ascii = platform::com::guid_text(guid);
    for (std::size_t i = 0; i < ascii.size(); ++i)
        text[i] = static_cast<OLECHAR>(ascii[i]);
    text[ascii.size()] = 0;
    return static_cast<int>(ascii.size() + 1);
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
    if (!iid) return E_INVALIDARG;
    const std::string ascii = platform::text::utf16_to_cp932(view(text));
    // parse_guid alone would also take the 36-character form, so the braces are demanded here. On
    // failure *iid is untouched.
    if (ascii.size() != 38 || ascii.front() != '{' || !platform::com::parse_guid(ascii, iid)) return E_INVALIDARG;
    return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!clsid) return E_INVALIDARG;
    const std::string ascii = platform::text::utf16_to_cp932(view(text));
    // An opening brace commits the text to being a GUID; a malformed one is never tried as a
    // ProgID.
    if (!ascii.empty() && ascii.front() == '{')
        return ascii.size() == 38 && platform::com::parse_guid(ascii, clsid) ? S_OK : CO_E_CLASSSTRING;
    return CLSIDFromProgID(text, clsid);
}

HRESULT CLSIDFromProgID(LPCOLESTR prog_id, CLSID* clsid) {
    if (!prog_id || !clsid) return E_INVALIDARG;
    std::string name = platform::text::utf16_to_cp932(view(prog_id));
    if (!usable_prog_id(name)) return CO_E_CLASSSTRING;
    auto text = class_value(name + "\\CLSID", "");
    if (!text) {
        // A version-independent ProgID may carry only CurVer; it is followed once.
        auto current = class_value(name + "\\CurVer", "");
        // If "A.B" has only CurVer "A.B.2", the class comes from "A.B.2\CLSID". The stored name
        // must pass the same check, and a single hop means a circular CurVer cannot loop.
        if (current && usable_prog_id(*current)) text = class_value(*current + "\\CLSID", "");
    }
    if (!text || !platform::com::parse_guid(*text, clsid)) return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* prog_id) {
    if (!prog_id) return E_INVALIDARG;
    *prog_id = nullptr;
    // Written as a subkey (as registry scripts do) or as a value of the class key.
    const std::string key = "CLSID\\" + platform::com::guid_text(clsid);
    auto text = class_value(key + "\\ProgID", "");
    if (!text || text->empty()) text = class_value(key, "ProgID");
    if (!text || text->empty()) return REGDB_E_CLASSNOTREG;
    const std::u16string wide = platform::text::cp932_to_utf16(*text);
    // The caller owns this block and releases it with CoTaskMemFree; the extra unit is for the
    // null.
    auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
    *prog_id = copy;
    return S_OK;
}

void* CoTaskMemAlloc(std::size_t bytes) {
    // malloc(0) may return null, which callers would take for exhausted memory.
    return std::malloc(bytes ? bytes : 1);
}

void CoTaskMemFree(void* block) {
    std::free(block);
}

// Finds the registered module, loads it and lets its own DllGetClassObject answer. *object is
// cleared first, so the failures found here leave it null.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (initialised == 0) return CO_E_NOTINITIALIZED;
    if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    auto path = class_value("CLSID\\" + platform::com::guid_text(clsid) + "\\InprocServer32", "");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    // Registrations hold the module's canonical path; a relative one would be looked up in
    // the current directory or the library path, so it is refused.
    if (path->front() != '/') return CO_E_DLLNOTFOUND;
    void* module = platform::com::load_module(*path);
    if (!module) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllGetClassObjectFunction>(platform::com::module_symbol(module, "DllGetClassObject"));
    if (!entry) return CO_E_ERRORINDLL;
    return entry(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, riid, object);
    // The factory is released whether or not creation succeeded; it was needed for this one call.
    factory->Release();
    return hr;
}

namespace platform::com {

std::string guid_text(REFGUID g) {
    // 38 characters and the null take 39 of the 40 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool parse_guid(std::string_view text, GUID* guid) {
    // Braces are stripped only as a pair; a lone one leaves the wrong length and is refused below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return false;
    // Accepts hex digits alone, where strtoul would let signs, spaces and "0x" through.
    auto field = [&](std::size_t at, int digits, std::uint32_t* out) {
        std::uint32_t value = 0;
        for (int i = 0; i < digits; ++i) {
            const char c = text[at + i];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + d;
        }
        *out = value;
        return true;
    };
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return false;
    GUID g{};
    std::uint32_t v;
    if (!field(0, 8, &v)) return false;
    g.Data1 = v;
    if (!field(9, 4, &v)) return false;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!field(14, 4, &v)) return false;
    g.Data3 = static_cast<std::uint16_t>(v);
    for (int i = 0; i < 8; ++i) {
        // Steps over the dash at 23: i = 1 reads offset 21, i = 2 reads 24 and i = 7 reads 34.
        const std::size_t at = i < 2 ? 19 + 2 * i : 24 + 2 * (i - 2);
        if (!field(at, 2, &v)) return false;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    *guid = g;
    return true;
}

// "CLSID" gives "Software\Classes\CLSID"; an empty subkey gives the root without a trailing
// backslash.
std::string classes_key(std::string_view subkey) {
    std::string key = "Software\\Classes";
    if (!subkey.empty()) {
        key += '\\';
        key += subkey;
    }
    return key;
}

void* load_module(std::string_view path, std::string* error) {
    const std::string wanted(path);
    errno = ENOENT; // what an empty path is reported as
    // Resolving first makes symbolic links and other spellings of one file share a map entry.
    const std::optional<std::string> resolved = paths::real_path(wanted);
    if (!resolved) {
        if (error) *error = wanted + ": " + std::strerror(errno);
        return nullptr;
    }
    LoadedModules& modules = loaded_modules();
    // Held across dlopen, which runs the module's initialisers; if they load modules on this
    // thread they lock it again.
    std::lock_guard lock(modules.mutex);
    auto found = modules.by_path.find(*resolved);
    if (found != modules.by_path.end()) return found->second;
    // RTLD_NOW makes unresolved functions fail here, not at their first call. RTLD_LOCAL keeps
    // modules that export the same entry point names from binding to each other's.
    void* handle = dlopen(resolved->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* reason = dlerror();
            *error = reason ? reason : wanted;
        }
        return nullptr;
    }
    modules.by_path.emplace(*resolved, handle);
    return handle;
}

void* module_symbol(void* module, const char* name) {
    // On glibc a null handle means RTLD_DEFAULT and would search the whole process, so it is
    // refused.
    return module && name ? dlsym(module, name) : nullptr;
}

// Resolved the same way as load_module's keys, so the two can be compared; empty when no module
// contains the address.
std::string module_path_of(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    return paths::real_path(info.dli_fname).value_or(std::string());
}

} // namespace platform::com
