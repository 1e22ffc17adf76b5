#pragma once
// Per-thread initialisation, error objects, class activation and type libraries.
// platform_com is one shared library in every process, so this state exists once whoever
// links it: the initialisation count and the error object are per thread, the loaded
// modules per process (never unloaded while it runs).
#include <platform/com/interfaces.h>

#include <string>
#include <string_view>

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// S_OK the first time on a thread, S_FALSE when already initialised (each call still
// needs its CoUninitialize).
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD model);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// The thread's error object. GetErrorInfo hands the object over and clears it (S_FALSE
// and null when there is none).
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case; returns the characters written
// including the terminator, 0 when the buffer holds fewer than 39.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);
// A braced GUID, or else a ProgID; CO_E_CLASSSTRING when neither.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// ProgID -> CLSID through "<ProgID>\CLSID", else "<ProgID>\CurVer" followed once. Key names
// compare without case. CO_E_CLASSSTRING for an unknown ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR prog_id, CLSID* clsid);
// The "ProgID" of "CLSID\{...}", a new string freed with CoTaskMemFree; REGDB_E_CLASSNOTREG.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* prog_id);
void* CoTaskMemAlloc(std::size_t bytes);
void CoTaskMemFree(void* block);

// In-process servers only: any context holding CLSCTX_INPROC_SERVER is served, any other
// gives REGDB_E_CLASSNOTREG. CO_E_NOTINITIALIZED on a thread without CoInitialize.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server_info, REFIID riid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object);

// The type library a module describes, loaded from the module's path (UTF-16).
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library);

// The entry points of an in-process server module.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();

namespace platform::com {

// The name of the type description a server module exports beside its four entry points.
inline constexpr const char* type_library_symbol = "ComTypeLibrary";

// Loads a module once per process (RTLD_NOW | RTLD_LOCAL, by its canonical path) and
// keeps it loaded until the process ends. nullptr on failure, with the reason in *error.
void* load_module(std::string_view path, std::string* error = nullptr);
// An exported symbol of a loaded module, nullptr when missing.
void* module_symbol(void* module, const char* name);
// The canonical path of the module holding an address ("" when unknown).
std::string module_path_of(const void* address);

// CP932 text of a GUID in the registry's form ("{...}", upper case).
std::string guid_text(REFGUID guid);
bool parse_guid(std::string_view text, GUID* guid);

// Class registrations: "Software\Classes" of the user hive read first, then the machine's.
std::string classes_key(std::string_view subkey);

} // namespace platform::com
