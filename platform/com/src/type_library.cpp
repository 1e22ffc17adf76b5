// ITypeLib and ITypeInfo over a module's type description.
#include <platform/com/runtime.h>
#include <platform/com/type_description.h>
#include <platform/text_encoding.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace platform::com {

namespace {

// Presents a module's type description through ITypeLib and ITypeInfo. LoadTypeLib loads the
// module, finds the description by its symbol and wraps it in a TypeLib, which creates a TypeInfo
// per request. A TypeInfo answers from one TypeEntry, tested as enumeration, then coclass, then
// interface. The objects point into the description instead of copying it, so it must outlive
// them. Names and help texts go out as new strings owned by the caller; attribute and function
// descriptors must go back to the matching Release method of these classes.
BSTR make_bstr(const char* text) {
    return text ? bstr_from_cp932(text) : nullptr;
}

void set_out(BSTR* out, const char* text) {
    // A null target is skipped, which lets callers of GetDocumentation ask for just the parts they
    // want.
    if (out) *out = make_bstr(text);
}

// Supplies the IUnknown part for a class with a single interface, which names its own id as
// Interface::iid. The count starts at one for the creator.
template <class Interface> class Counted : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == Interface::iid) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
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
    // Release deletes through this base, so the destructor must be virtual for the derived members
    // to be destroyed.
    virtual ~Counted() = default;

private:
    std::atomic<ULONG> refs_{1};
};

// A FUNCDESC with the storage its pointers refer to.
struct FuncBlock {
    // Must stay the first member: ReleaseFuncDesc turns the address of desc back into the address
    // of the block.
    FUNCDESC desc;
    std::vector<ELEMDESC> params;
    // Holds the types that pointer and array descriptions refer to.
    std::vector<TYPEDESC> types;
    // One slot per parameter; a slot whose cBytes is zero carries no default value.
    std::vector<PARAMDESCEX> defaults;
};

class TypeInfo final : public Counted<ITypeInfo> {
public:
    TypeInfo(const TypeLibDescription* library, TypeEntry entry) : library_(library), entry_(entry) {}

    HRESULT GetTypeAttr(TYPEATTR** attr) override {
        if (!attr) return E_INVALIDARG;
        auto* a = new (std::nothrow) TYPEATTR{};
        if (!a) return E_OUTOFMEMORY;
        // A type info can exist without a library; language and version then stay zero.
        if (library_) {
            a->lcid = library_->lcid;
            a->wMajorVerNum = library_->major_version;
            a->wMinorVerNum = library_->minor_version;
        }
        // The last branch dereferences iface unchecked, so an entry has to carry at least one of
        // the three descriptions. An enumeration leaves the GUID zero.
        if (entry_.enumeration) {
            a->typekind = TKIND_ENUM;
            a->cVars = static_cast<WORD>(entry_.enumeration->constants.size());
        } else if (entry_.coclass) {
            a->guid = entry_.coclass->clsid;
            a->typekind = TKIND_COCLASS;
            a->cImplTypes = static_cast<WORD>(entry_.coclass->interfaces.size());
            a->wTypeFlags = entry_.coclass->creatable ? TYPEFLAG_FCANCREATE : 0;
        } else {
            const InterfaceDescription& i = *entry_.iface;
            a->guid = i.iid;
            a->typekind = i.dual ? TKIND_DISPATCH : TKIND_INTERFACE;
            a->cFuncs = static_cast<WORD>(i.members.size());
            // A dual interface with 4 members has 7 + 4 slots, which is 88 bytes with 8-byte
            // pointers.
            a->cbSizeVft = static_cast<WORD>((first_slot() + i.members.size()) * sizeof(void*));
            a->wTypeFlags = i.dual ? (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FOLEAUTOMATION) : 0;
        }
        *attr = a;
        return S_OK;
    }

    HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) override {
        if (!desc) return E_INVALIDARG;
        *desc = nullptr;
        // Only interfaces have functions; enumerations and coclasses end here for any index.
        if (!entry_.iface || index >= entry_.iface->members.size()) return TYPE_E_ELEMENTNOTFOUND;
        const MemberDescription& m = entry_.iface->members[index];
        auto* block = new (std::nothrow) FuncBlock{};
        if (!block) return E_OUTOFMEMORY;
        const std::size_t n = m.params.size();
        block->params.resize(n);
        block->types.reserve(2 * n); // pointers into it are handed out: it never grows
        block->defaults.resize(n);
        SHORT optional = 0;
        for (std::size_t p = 0; p < n; ++p) {
            const ParamDescription& param = m.params[p];
            ELEMDESC& e = block->params[p];
            const VARTYPE base = static_cast<VARTYPE>(param.type & ~VT_BYREF);
            TYPEDESC inner{};
            // A by-reference array of strings unfolds into VT_PTR to VT_SAFEARRAY to VT_BSTR. That
            // takes two entries of types, the most one parameter can need, hence the reserve of 2
            // * n.
            if (base & VT_ARRAY) {
                TYPEDESC element{};
                element.vt = static_cast<VARTYPE>(base & ~VT_ARRAY);
                block->types.push_back(element);
                inner.vt = VT_SAFEARRAY;
                inner.lptdesc = &block->types.back();
            } else {
                inner.vt = base;
            }
            if (param.type & VT_BYREF) {
                // Pushed after the array's element type, because inner may already point to that
                // entry. Only the finished inner is copied in.
                block->types.push_back(inner);
                e.tdesc.vt = VT_PTR;
                e.tdesc.lptdesc = &block->types.back();
            } else {
                e.tdesc = inner;
            }
            e.paramdesc.wParamFlags = param.flags;
            if (param.flags & PARAMFLAG_FOPT) ++optional;
            if ((param.flags & PARAMFLAG_FHASDEFAULT) && param.default_value) {
                PARAMDESCEX& x = block->defaults[p];
                // A non-zero cBytes also tells ReleaseFuncDesc that this slot's variant has to be
                // cleared.
                x.cBytes = sizeof x;
                VariantInit(&x.varDefaultValue);
                VARIANT text;
                VariantInit(&text);
                text.vt = VT_BSTR;
                text.bstrVal = make_bstr(param.default_value);
                // Defaults are described as text and converted to the parameter's type without its
                // by-reference flag. If the text does not convert, the default stays a string.
                if (FAILED(VariantChangeType(&x.varDefaultValue, &text, 0, base)))
                    VariantCopy(&x.varDefaultValue, &text);
                // The default holds its own value by now, so the temporary string can go.
                VariantClear(&text);
                e.paramdesc.pparamdescex = &x;
            }
        }
        FUNCDESC& f = block->desc;
        f.memid = m.dispid;
        f.lprgelemdescParam = n ? block->params.data() : nullptr;
        f.funckind = entry_.iface->dual ? FUNC_DISPATCH : FUNC_PUREVIRTUAL;
        f.invkind = m.kind;
        f.cParams = static_cast<SHORT>(n);
        f.cParamsOpt = optional;
        // Byte offset into the method table: member 2 of a dual interface is at (7 + 2) * 8 = 72
        // with 8-byte pointers, in a plain one at (3 + 2) * 8 = 40.
        f.oVft = static_cast<SHORT>((first_slot() + index) * sizeof(void*));
        f.elemdescFunc.tdesc.vt = VT_HRESULT;
        *desc = &block->desc;
        return S_OK;
    }

    // Fills in the member's name first and then its parameters in order. With room for 2 names, a
    // member with three named parameters yields its own name and the first parameter's.
    HRESULT GetNames(MEMBERID member, BSTR* names, UINT max_names, UINT* count) override {
        if (!names || !count) return E_INVALIDARG;
        *count = 0;
        const MemberDescription* m = find(member);
        if (!m) return TYPE_E_ELEMENTNOTFOUND;
        if (max_names == 0) return S_OK;
        names[(*count)++] = make_bstr(m->name);
        for (const ParamDescription& p : m->params) {
            // Stops at the first unnamed parameter instead of skipping it, so that names[i] still
            // belongs to parameter i - 1.
            if (*count >= max_names || !p.name) break;
            names[(*count)++] = make_bstr(p.name);
        }
        return S_OK;
    }

    // The reference is simply the interface's index in this coclass, so it has a meaning only for
    // GetRefTypeInfo on the same type.
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) override {
        if (!ref) return E_INVALIDARG;
        if (!entry_.coclass || index >= entry_.coclass->interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
        *ref = index;
        return S_OK;
    }

    HRESULT GetImplTypeFlags(UINT index, INT* flags) override {
        if (!flags) return E_INVALIDARG;
        // The first interface listed for a coclass is its default one, so the order in the
        // description matters.
        if (!entry_.coclass || index >= entry_.coclass->interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
        *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : 0;
        return S_OK;
    }

    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
        if (!entry_.iface) return DISP_E_UNKNOWNNAME;
        return dispatch_get_ids_of_names(*entry_.iface, names, count, ids);
    }

    HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* doc, DWORD* context, BSTR* help_file) override {
        const char* file = library_ ? library_->help_file : nullptr;
        // Minus one asks about the type itself; other values are looked up as member ids.
        if (member == -1) {
            const char* type_name = entry_.enumeration ? entry_.enumeration->name
                                    : entry_.coclass   ? entry_.coclass->name
                                                       : entry_.iface->name;
            const char* text = entry_.enumeration ? entry_.enumeration->help_string
                               : entry_.coclass   ? entry_.coclass->help_string
                                                  : entry_.iface->help_string;
            set_out(name, type_name);
            set_out(doc, text);
            if (context)
                *context = entry_.enumeration ? entry_.enumeration->help_context
                           : entry_.coclass   ? entry_.coclass->help_context
                                              : entry_.iface->help_context;
            set_out(help_file, file);
            return S_OK;
        }
        const MemberDescription* m = find(member);
        if (!m) return TYPE_E_ELEMENTNOTFOUND;
        set_out(name, m->name);
        set_out(doc, m->help_string);
        if (context) *context = m->help_context;
        set_out(help_file, file);
        return S_OK;
    }

    HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) override {
        if (!info) return E_INVALIDARG;
        *info = nullptr;
        // Takes the index that GetRefTypeOfImplType gave out. The new type info keeps the same
        // library, so it can still find its container.
        if (!entry_.coclass || ref >= entry_.coclass->interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
        return create_type_info(library_, *entry_.coclass->interfaces[ref], info);
    }

    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override {
        if (!library) return E_INVALIDARG;
        *library = nullptr;
        if (!library_) return TYPE_E_ELEMENTNOTFOUND;
        // The position is not stored in the type info, so it is found again by comparing the
        // description pointers. They match by address, not by content.
        for (std::size_t i = 0; i < library_->types.size(); ++i)
            if (library_->types[i].coclass == entry_.coclass && library_->types[i].iface == entry_.iface &&
                library_->types[i].enumeration == entry_.enumeration) {
                if (index) *index = static_cast<UINT>(i);
                // Each call makes a new TypeLib over the same description, so two results are
                // equal in content but not the same object.
                return create_type_lib(*library_, library);
            }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    void ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }

    void ReleaseFuncDesc(FUNCDESC* desc) override {
        if (!desc) return;
        auto* block = reinterpret_cast<FuncBlock*>(desc); // desc is the block's first member
        // Variants may own strings, which deleting the block alone would not free.
        for (PARAMDESCEX& x : block->defaults)
            if (x.cBytes) VariantClear(&x.varDefaultValue);
        delete block;
    }

    HRESULT GetProgID(BSTR* prog_id) override {
        if (!prog_id) return E_INVALIDARG;
        *prog_id = nullptr;
        // A type without a ProgID is no error: the caller gets null and S_FALSE.
        if (!entry_.coclass || !entry_.coclass->prog_id) return S_FALSE;
        *prog_id = make_bstr(entry_.coclass->prog_id);
        return S_OK;
    }

private:
    // IUnknown takes the first 3 slots of the method table; a dual interface also has the 4 of
    // IDispatch, so its own members start at 7.
    std::size_t first_slot() const { return entry_.iface && entry_.iface->dual ? 7 : 3; }

    // Returns the first member with the id, so members that share one, as a property's get and put
    // usually do, are represented by the one listed first. Types other than interfaces yield null.
    const MemberDescription* find(MEMBERID member) const {
        if (!entry_.iface) return nullptr;
        for (const MemberDescription& m : entry_.iface->members)
            if (m.dispid == member) return &m;
        return nullptr;
    }

    // May be null, so it needs a check before use.
    const TypeLibDescription* library_;
    TypeEntry entry_;
};

class TypeLib final : public Counted<ITypeLib> {
public:
    explicit TypeLib(const TypeLibDescription& d) : d_(d) {}

    UINT GetTypeInfoCount() override { return static_cast<UINT>(d_.types.size()); }

    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override {
        if (!info) return E_INVALIDARG;
        *info = nullptr;
        if (index >= d_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        // The entry is copied into the type info, but what it points to stays in the library's
        // description.
        auto* created = new (std::nothrow) TypeInfo(&d_, d_.types[index]);
        if (!created) return E_OUTOFMEMORY;
        *info = created;
        return S_OK;
    }

    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override {
        if (!kind) return E_INVALIDARG;
        if (index >= d_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        // The tests run in the same order as in TypeInfo::GetTypeAttr, so both report the same
        // kind for an entry.
        const TypeEntry& e = d_.types[index];
        *kind = e.enumeration ? TKIND_ENUM
                : e.coclass   ? TKIND_COCLASS
                              : (e.iface->dual ? TKIND_DISPATCH : TKIND_INTERFACE);
        return S_OK;
    }

    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
        if (!info) return E_INVALIDARG;
        *info = nullptr;
        for (UINT i = 0; i < d_.types.size(); ++i) {
            const TypeEntry& e = d_.types[i];
            // Matches a coclass by its CLSID or an interface by its IID. Enumerations carry no
            // GUID here and are reached by index only.
            if ((e.coclass && e.coclass->clsid == guid) || (e.iface && e.iface->iid == guid))
                return GetTypeInfo(i, info);
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT GetLibAttr(TLIBATTR** attr) override {
        if (!attr) return E_INVALIDARG;
        auto* a = new (std::nothrow) TLIBATTR{};
        if (!a) return E_OUTOFMEMORY;
        a->guid = d_.libid;
        a->lcid = d_.lcid;
        a->wMajorVerNum = d_.major_version;
        a->wMinorVerNum = d_.minor_version;
        *attr = a;
        return S_OK;
    }

    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* context, BSTR* help_file) override {
        // Minus one stands for the library itself; an index from zero up is answered by that
        // type's own documentation.
        if (index == -1) {
            set_out(name, d_.name);
            set_out(doc, d_.help_string);
            if (context) *context = d_.help_context;
            set_out(help_file, d_.help_file);
            return S_OK;
        }
        ITypeInfo* info = nullptr;
        // Other negative values are turned away before the cast to unsigned.
        HRESULT hr = index < 0 ? TYPE_E_ELEMENTNOTFOUND : GetTypeInfo(static_cast<UINT>(index), &info);
        if (FAILED(hr)) return hr;
        hr = info->GetDocumentation(-1, name, doc, context, help_file);
        // The type info was needed for this one question only; the strings it gave out belong to
        // the caller.
        info->Release();
        return hr;
    }

    void ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

private:
    const TypeLibDescription& d_;
};

} // namespace

// Describes a single interface, with or without a library. When memory runs out, *info is null.
HRESULT create_type_info(const TypeLibDescription* library, const InterfaceDescription& description, ITypeInfo** info) {
    if (!info) return E_INVALIDARG;
    TypeEntry entry;
    entry.iface = &description;
    auto* created = new (std::nothrow) TypeInfo(library, entry);
    *info = created;
    return created ? S_OK : E_OUTOFMEMORY;
}

HRESULT create_type_lib(const TypeLibDescription& library, ITypeLib** result) {
    if (!result) return E_INVALIDARG;
    auto* created = new (std::nothrow) TypeLib(library);
    *result = created;
    return created ? S_OK : E_OUTOFMEMORY;
}

} // namespace platform::com

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library) {
    if (!path || !library) return E_INVALIDARG;
    *library = nullptr;
    // The path names a loadable module, not a separate type library file, and is converted to
    // UTF-8 for the loader.
    void* module = platform::com::load_module(platform::text::utf16_to_utf8(path));
    if (!module) return TYPE_E_CANTLOADLIBRARY;
    auto* description = static_cast<const platform::com::TypeLibDescription*>(
        platform::com::module_symbol(module, platform::com::type_library_symbol));
    if (!description) return TYPE_E_CANTLOADLIBRARY;
    // The library object refers to data inside the loaded module, so the module has to stay loaded
    // as long as the object or a type info from it is in use.
    return platform::com::create_type_lib(*description, library);
}
