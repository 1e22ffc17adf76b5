#pragma once
// Unregistration that tells a real failure from a key that is already gone: each key the
// scripts mark for removal is removed when present, and one that stays is a failure.
#include <platform/com/server.h>
#include <platform/settings_store.h>

#include <span>
#include <string>

namespace com_servers {

inline HRESULT unregister_scripts(std::span<const platform::com::RegistryScript> scripts) {
    using platform::Hive;
    HRESULT result = S_OK;
    for (const platform::com::RegistryScript& script : scripts)
        for (const platform::com::RegistryEntry& entry : script) {
            if (entry.on_unregister != platform::com::OnUnregister::RemoveTree) continue;
            const std::string key = platform::com::classes_key(entry.key);
            if (!platform::settings::key_exists(Hive::Machine, key)) continue;
            // Go on with the other keys so that as little as possible is left behind.
            if (!platform::settings::delete_tree(Hive::Machine, key) && SUCCEEDED(result)) result = SELFREG_E_CLASS;
        }
    return result;
}

} // namespace com_servers
