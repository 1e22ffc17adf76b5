// The four entry points every server module exports, the same in each: they hand the call to
// the module's one ServerModule. corvane_add_com_module compiles this file into every module,
// so each has its own copy, bound to its own server_module().
#include <platform/com/server.h>

using platform::com::server_module;

COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    return server_module().get_class_object(clsid, riid, object);
}

COM_EXPORT HRESULT DllCanUnloadNow() {
    return server_module().can_unload_now();
}

COM_EXPORT HRESULT DllRegisterServer() {
    return server_module().register_server();
}

COM_EXPORT HRESULT DllUnregisterServer() {
    return server_module().unregister_server();
}
