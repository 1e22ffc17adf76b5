#pragma once
// The kit for in-process servers: generated member invokers, a reference-counted object
// template (atomic counts, aggregation, generated IDispatch and ISupportErrorInfo), class
// factories, the module object behind the four entry points, and the registrar that runs
// a module's key scripts.
//
// A server module is built with hidden visibility (corvane_add_com_module) and exports
// only DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer and its
// type description ComTypeLibrary, each marked COM_EXPORT. The four entry points are the same
// in every module (platform/com/module/entry_points.cpp, which corvane_add_com_module adds):
// each calls the module's one ServerModule, which the module hands out as server_module().
//
// A server in outline (testing/com_test_server is a complete one):
//   struct IPrices : IDispatch { static constexpr IID iid = make_guid("..."); virtual HRESULT Read(...) = 0; ... };
//   constexpr ParamDescription read_params[] = {{"Code", VT_BSTR}, {"Delivery", VT_DATE, optional, "0"}, ...};
//   constexpr MemberDescription members[] = {{"Read", 3, INVOKE_FUNC, read_params, "help", 0x40003,
//                                             &invoker<&IPrices::Read>}, ...};   // in vtable order
//   constexpr InterfaceDescription prices{"IPrices", IPrices::iid, "IPrices Interface", 0x30001, members};
//   class CPrices : public DispatchObject<CPrices, IPrices, prices> { ... the members ... };
//   constexpr ClassEntry classes[] = {{CLSID_Prices, &CPrices::create}};
//   COM_EXPORT const TypeLibDescription ComTypeLibrary{...};
//   constexpr RegistryScript scripts[] = {...};
//   ServerModule module(ComTypeLibrary, classes, {scripts, TypeLibrary::Register});   // a global of the module
//   ServerModule& platform::com::server_module() { return module; }
//
// Out arrays: a member destroys whatever array its out argument holds before it stores its
// own; the caller destroys what the argument holds after the call and keeps no other
// pointer to it. The generated Invoke keeps to this for arguments it makes itself.
#include <platform/com/runtime.h>
#include <platform/com/type_description.h>

#include <atomic>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#define COM_EXPORT extern "C" __attribute__((visibility("default")))

namespace platform::com {

// --- Member invokers -----------------------------------------------------------------------

namespace detail {

template <class T> T slot_value(const VARIANT& slot) {
    if constexpr (std::is_same_v<T, BSTR> || std::is_same_v<T, const OLECHAR*>) {
        return slot.bstrVal;
    } else if constexpr (std::is_same_v<T, SAFEARRAY*>) {
        return slot.parray;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<IUnknown, std::remove_pointer_t<T>>) {
        return static_cast<T>(slot.punkVal);
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(slot.byref);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(slot.lVal);
    } else if constexpr (std::is_same_v<T, double>) {
        return slot.dblVal;
    } else if constexpr (std::is_same_v<T, float>) {
        return slot.fltVal;
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
        return static_cast<T>(slot.llVal);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
        return static_cast<T>(slot.lVal);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 2) {
        return static_cast<T>(slot.iVal);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
        return static_cast<T>(slot.bVal);
    } else {
        static_assert(sizeof(T) == 0, "parameter type not carried by a VARIANT");
    }
}

std::size_t value_size(VARTYPE vt);

template <class T> constexpr std::size_t plain_size() {
    return std::is_enum_v<T> ? 4 : sizeof(T);
}

// Whether a prepared slot carries what the C++ parameter type expects: a description that
// does not match its member would otherwise hand the member the wrong bytes.
template <class T> bool slot_fits(const VARIANT& slot) {
    if constexpr (std::is_same_v<T, BSTR> || std::is_same_v<T, const OLECHAR*>) {
        return slot.vt == VT_BSTR;
    } else if constexpr (std::is_same_v<T, SAFEARRAY*>) {
        return (slot.vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<IUnknown, std::remove_pointer_t<T>>) {
        return slot.vt == VT_UNKNOWN || slot.vt == VT_DISPATCH;
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (!(slot.vt & VT_BYREF)) return false;
        const VARTYPE base = static_cast<VARTYPE>(slot.vt & ~VT_BYREF);
        if constexpr (std::is_same_v<P, VARIANT>)
            return base == VT_VARIANT;
        else if constexpr (std::is_same_v<P, BSTR>)
            return base == VT_BSTR;
        else if constexpr (std::is_same_v<P, SAFEARRAY*>)
            return (base & VT_ARRAY) != 0;
        else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<IUnknown, std::remove_pointer_t<P>>)
            return base == VT_UNKNOWN || base == VT_DISPATCH;
        else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>)
            return value_size(base) == plain_size<P>();
        else
            return true;
    } else {
        return !(slot.vt & VT_BYREF) && value_size(slot.vt) == plain_size<T>();
    }
}

template <class M> struct member_traits;
template <class C, class... A> struct member_traits<HRESULT (C::*)(A...)> {
    using owner = C;
    static constexpr std::size_t arity = sizeof...(A);
    template <std::size_t... I>
    static HRESULT call(HRESULT (C::*member)(A...), C* self, [[maybe_unused]] VARIANT* slots,
                        std::index_sequence<I...>) {
        return (self->*member)(slot_value<A>(slots[I])...);
    }
    template <std::size_t... I> static bool fits([[maybe_unused]] const VARIANT* slots, std::index_sequence<I...>) {
        return (slot_fits<A>(slots[I]) && ...);
    }
};

} // namespace detail

template <auto Member> HRESULT invoker(IDispatch* self, VARIANT* slots, std::size_t count) {
    using traits = detail::member_traits<decltype(Member)>;
    using owner = typename traits::owner;
    if (count != traits::arity) return DISP_E_BADPARAMCOUNT;
    if (!traits::fits(slots, std::make_index_sequence<traits::arity>{})) return DISP_E_BADVARTYPE;
    return traits::call(Member, static_cast<owner*>(self), slots, std::make_index_sequence<traits::arity>{});
}

// --- Errors --------------------------------------------------------------------------------

// Makes an error object the thread's (description and source CP932) and returns hr; hr is
// returned also when the object cannot be made.
HRESULT report_error(HRESULT hr, std::string_view description, std::string_view source, std::string_view help_file = {},
                     DWORD help_context = 0, REFGUID iid = GUID_NULL);

// --- Module and objects ----------------------------------------------------------------------

class ServerModule;

struct ClassEntry {
    CLSID clsid;
    HRESULT (*create)(ServerModule& module, IUnknown* outer, REFIID riid, void** object);
};

// What unregistration does with a key of a script.
enum class OnUnregister { Keep, RemoveTree };

// One line of a key script, under "Software\Classes" of the machine hive. value nullptr
// makes the key only; name nullptr or "" is the default value; "%MODULE%" in a value is the
// module's canonical path.
struct RegistryEntry {
    const char* key;
    const char* name;
    const char* value;
    OnUnregister on_unregister = OnUnregister::Keep;
};
using RegistryScript = std::span<const RegistryEntry>;

// Register: creates every key and value in order (first failure returned). Unregister:
// removes the keys marked RemoveTree; "CLSID", "TypeLib" and "Interface" themselves are
// never removed. A key already absent is no failure; one that cannot be removed gives
// SELFREG_E_CLASS after the other keys were still removed.
HRESULT run_registry_script(RegistryScript script, bool register_mode, std::string_view module_path);

// Whether a module registers its type library after its scripts.
enum class TypeLibrary { Unregistered, Register };

// How a module registers itself: its key scripts in order, then its type library when it has
// one to register. Unregistering removes the scripts' keys; the type library stays registered.
struct ServerRegistration {
    std::span<const RegistryScript> scripts = {};
    TypeLibrary type_library = TypeLibrary::Unregistered;
};

class ServerModule {
public:
    ServerModule(const TypeLibDescription& library, std::span<const ClassEntry> classes,
                 ServerRegistration registration = {})
        : library_(library), classes_(classes), registration_(registration) {}
    virtual ~ServerModule() = default;
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    const TypeLibDescription& type_library() const { return library_; }

    // DllGetClassObject: a class factory; CLASS_E_CLASSNOTAVAILABLE for other classes.
    HRESULT get_class_object(REFCLSID clsid, REFIID riid, void** object);
    // DllCanUnloadNow: S_FALSE while objects or factory locks live.
    HRESULT can_unload_now() const { return locks_.load() == 0 ? S_OK : S_FALSE; }
    // DllRegisterServer: the scripts (the first failure ends it), then the type library when
    // the module registers one. A module with keys of its own overrides it.
    virtual HRESULT register_server();
    // DllUnregisterServer: the scripts' keys removed; the type library stays registered.
    virtual HRESULT unregister_server();

    void lock() { locks_.fetch_add(1); }
    void unlock() { locks_.fetch_sub(1); }
    LONG lock_count() const { return locks_.load(); }

    // The canonical path of the module file this object lives in.
    std::string path() const;
    // Runs the scripts in the order given (registration stops at the first failure).
    HRESULT run_scripts(std::span<const RegistryScript> scripts, bool register_mode) const;
    // TypeLib\{LIBID}\<major>.<minor>: help string, "0\linux" the module path, HELPDIR.
    HRESULT register_type_library() const;
    // Removes TypeLib\{LIBID}\<major>.<minor> (and {LIBID} when nothing else is left).
    HRESULT unregister_type_library() const;

protected:
    const ServerRegistration& registration() const { return registration_; }

private:
    const TypeLibDescription& library_;
    std::span<const ClassEntry> classes_;
    ServerRegistration registration_;
    std::atomic<LONG> locks_{0};
};

// The one module object of a server module, defined by each module; the shared entry points
// call it.
ServerModule& server_module();

// The object template. Dual is the object's dual interface (Dual::iid), Description its
// description; Others are further interfaces it implements (each with its iid). Derived
// implements the members of Dual and Others.
template <class Derived, class Dual, const InterfaceDescription& Description, class... Others>
class DispatchObject : public Dual, public ISupportErrorInfo, public Others... {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        return outer_ ? outer_->QueryInterface(riid, object) : inner_query(riid, object);
    }
    ULONG AddRef() override { return outer_ ? outer_->AddRef() : inner_add_ref(); }
    ULONG Release() override { return outer_ ? outer_->Release() : inner_release(); }

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        return create_type_info(module_ ? &module_->type_library() : nullptr, Description, info);
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return dispatch_get_ids_of_names(Description, names, count, ids);
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argument_error) override {
        return dispatch_invoke(static_cast<Dual*>(this), Description, member, flags, params, result, exception,
                               argument_error);
    }
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == Dual::iid ? S_OK : S_FALSE; }

    // Factory function for ClassEntry: create<Derived>.
    static HRESULT create(ServerModule& module, IUnknown* outer, REFIID riid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        Derived* instance = new (std::nothrow) Derived();
        if (!instance) return E_OUTOFMEMORY;
        instance->module_ = &module;
        instance->outer_ = outer;
        module.lock();
        instance->inner_add_ref();
        HRESULT hr = instance->inner_query(riid, object);
        instance->inner_release();
        return hr;
    }

protected:
    DispatchObject() = default;
    virtual ~DispatchObject() {
        if (module_) module_->unlock();
    }

private:
    struct Inner : IUnknown {
        DispatchObject* owner;
        explicit Inner(DispatchObject* o) : owner(o) {}
        HRESULT QueryInterface(REFIID riid, void** object) override { return owner->inner_query(riid, object); }
        ULONG AddRef() override { return owner->inner_add_ref(); }
        ULONG Release() override { return owner->inner_release(); }
    };

    HRESULT inner_query(REFIID riid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        IUnknown* found = nullptr;
        if (riid == IID_IUnknown)
            found = outer_ ? static_cast<IUnknown*>(&inner_) : static_cast<IUnknown*>(static_cast<Dual*>(this));
        else if (riid == IID_IDispatch || riid == Dual::iid)
            found = static_cast<Dual*>(this);
        else if (riid == IID_ISupportErrorInfo)
            found = static_cast<ISupportErrorInfo*>(this);
        else
            ((riid == Others::iid ? void(found = static_cast<Others*>(this)) : void()), ...);
        if (!found) return E_NOINTERFACE;
        found->AddRef();
        *object = found;
        return S_OK;
    }
    ULONG inner_add_ref() { return refs_.fetch_add(1) + 1; }
    ULONG inner_release() {
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

    std::atomic<ULONG> refs_{0};
    IUnknown* outer_ = nullptr;
    ServerModule* module_ = nullptr;
    Inner inner_{this};
};

} // namespace platform::com
