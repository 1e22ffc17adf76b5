// Class factories, the module object behind a server's entry points, and the registrar.
#include <platform/com/server.h>
#include <platform/settings_store.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

namespace platform::com {

namespace {

// Serves a module's classes to COM and writes or removes its registry entries. get_class_object
// looks a CLSID up in the class table and wraps the entry in a ClassFactory, whose CreateInstance
// calls the entry's create function. register_server runs the registration scripts and then,
// unless the module opts out, records the type library; unregister_server runs the same scripts in
// removal mode and leaves the type library to unregister_type_library. Registry access goes
// through platform::settings on the machine hive.
class ClassFactory final : public IClassFactory {
public:
    ClassFactory(ServerModule& module, const ClassEntry& entry) : module_(module), entry_(entry) {}

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        // The outer object and the requested interface pass through unchanged, so aggregation and
        // interface checks are up to the entry's create function.
        return entry_.create(module_, outer, riid, object);
    }
    // Any non-zero value locks. The count belongs to the module, not to this factory, so it
    // outlasts the factory's release.
    HRESULT LockServer(int lock) override {
        if (lock)
            module_.lock();
        else
            module_.unlock();
        return S_OK;
    }

private:
    std::atomic<ULONG> refs_{1};
    // Both members are references, so the module and its class table must outlive the factory.
    ServerModule& module_;
    const ClassEntry& entry_;
};

// Folds only A to Z, which keeps the result independent of the locale.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Keys shared by every module: a script may remove what is below them, never them.
bool shared_key(std::string_view key) {
    // Trailing backslashes are dropped so that "CLSID\" is protected like "CLSID", while a key
    // below it stays removable. An empty key would mean the root of all classes and is protected
    // too.
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return key.empty() || same_ignoring_case(key, "CLSID") || same_ignoring_case(key, "TypeLib") ||
           same_ignoring_case(key, "Interface");
}

std::string replace_module(std::string text, std::string_view module_path) {
    static constexpr std::string_view marker = "%MODULE%";
    // The search resumes behind the inserted path, so a path that itself contains the marker
    // cannot make the loop run for ever.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + module_path.size()))
        text.replace(at, marker.size(), module_path);
    return text;
}

std::string version_key(const TypeLibDescription& library) {
    char version[32];
    // The numbers are written in hexadecimal: major 1, minor 10 becomes "1.a".
    std::snprintf(version, sizeof version, "%x.%x", library.major_version, library.minor_version);
    return "TypeLib\\" + guid_text(library.libid) + "\\" + version;
}

} // namespace

HRESULT run_registry_script(RegistryScript script, bool register_mode, std::string_view module_path) {
    HRESULT result = S_OK;
    for (const RegistryEntry& entry : script) {
        const std::string key = classes_key(entry.key);
        if (register_mode) {
            // An entry without a value only creates its key. One with a value but no name sets the
            // key's default value, with the module path filled in.
            const bool done =
                entry.value ? platform::settings::set_string(platform::Hive::Machine, key, entry.name ? entry.name : "",
                                                             replace_module(entry.value, module_path))
                            : platform::settings::create_key(platform::Hive::Machine, key);
            // Registering stops at the first failed write; entries written before it stay.
            if (!done) return E_ACCESSDENIED;
        } else if (entry.on_unregister == OnUnregister::RemoveTree && !shared_key(entry.key)) {
            // A key already gone is no failure; one that stays is. Go on with the others so that
            // as little as possible is left behind.
            if (platform::settings::key_exists(platform::Hive::Machine, key) &&
                !platform::settings::delete_tree(platform::Hive::Machine, key) && SUCCEEDED(result))
                result = SELFREG_E_CLASS;
        }
    }
    return result;
}

HRESULT ServerModule::get_class_object(REFCLSID clsid, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const ClassEntry& entry : classes_) {
        // The first entry with the CLSID decides.
        if (entry.clsid != clsid) continue;
        auto* factory = new (std::nothrow) ClassFactory(*this, entry);
        if (!factory) return E_OUTOFMEMORY;
        HRESULT hr = factory->QueryInterface(riid, object);
        // Drops the creation reference. After a successful QueryInterface the count goes 2 to 1
        // and the caller owns the factory; after a failed one it goes 1 to 0 and the factory is
        // deleted.
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerModule::register_server() {
    const HRESULT hr = run_scripts(registration_.scripts, true);
    // The type library is recorded only once the scripts have succeeded.
    if (FAILED(hr) || registration_.type_library == TypeLibrary::Unregistered) return hr;
    return register_type_library();
}

HRESULT ServerModule::unregister_server() {
    return run_scripts(registration_.scripts, false);
}

std::string ServerModule::path() const {
    return module_path_of(this);
}

HRESULT ServerModule::run_scripts(std::span<const RegistryScript> scripts, bool register_mode) const {
    const std::string module = path();
    // Only registration writes the path into values, so removal can go on without it.
    if (register_mode && module.empty()) return SELFREG_E_CLASS;
    // A store that cannot be read shows no keys: removing "nothing" from it is no success.
    if (!platform::settings::hive_is_readable(platform::Hive::Machine)) return SELFREG_E_CLASS;
    HRESULT result = S_OK;
    for (const RegistryScript& script : scripts) {
        HRESULT hr = run_registry_script(script, register_mode, module);
        // Registration gives up at the first failing script; removal runs them all and reports the
        // first failure.
        if (FAILED(hr) && register_mode) return hr;
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    return result;
}

HRESULT ServerModule::register_type_library() const {
    const std::string module = path();
    if (module.empty()) return SELFREG_E_TYPELIB;
    const std::string key = classes_key(version_key(library_));
    // "/opt/app/server.so" gives "/opt/app/". Without a slash, npos + 1 wraps to 0 and the folder
    // is empty.
    const std::string folder = module.substr(0, module.find_last_of('/') + 1);
    using platform::Hive;
    // The writes are chained, so the first one that fails skips the rest.
    const bool done = platform::settings::set_string(Hive::Machine, key, "",
                                                     library_.help_string ? library_.help_string : library_.name) &&
                      platform::settings::set_string(Hive::Machine, key + "\\0\\linux", "", module) &&
                      platform::settings::set_string(Hive::Machine, key + "\\FLAGS", "", "0") &&
                      platform::settings::set_string(Hive::Machine, key + "\\HELPDIR", "", folder);
    return done ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT ServerModule::unregister_type_library() const {
    using platform::Hive;
    const std::string key = classes_key(version_key(library_));
    if (platform::settings::key_exists(Hive::Machine, key)) platform::settings::delete_tree(Hive::Machine, key);
    const std::string library_key = classes_key("TypeLib\\" + guid_text(library_.libid));
    // The library's own key is shared by its versions, so it goes only when no other version is
    // left below it.
    if (platform::settings::key_exists(Hive::Machine, library_key) &&
        platform::settings::subkeys(Hive::Machine, library_key).empty())
        platform::settings::delete_key(Hive::Machine, library_key);
    return S_OK;
}

} // namespace platform::com
