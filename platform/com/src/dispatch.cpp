// IDispatch generated from an interface description: names are found without regard to
// case, arguments arrive in reverse order, a property put carries its value as the named
// argument DISPID_PROPERTYPUT, and every argument is converted to its declared type before
// the member is called through the interface.
#include <platform/com/server.h>
#include <platform/com/type_description.h>
#include <platform/text_encoding.h>

#include <cstring>
#include <vector>

namespace platform::com {

namespace {

char16_t fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool same_name(const char* described, LPCOLESTR asked) {
    if (!described || !asked) return false;
    const std::u16string name = platform::text::cp932_to_utf16(described);
    std::size_t i = 0;
    for (; i < name.size(); ++i)
        if (asked[i] == 0 || fold(asked[i]) != fold(name[i])) return false;
    return asked[i] == 0;
}

const MemberDescription* find_member(const InterfaceDescription& d, DISPID id, INVOKEKIND kind) {
    for (const MemberDescription& m : d.members)
        if (m.dispid == id && m.kind == kind) return &m;
    return nullptr;
}

// The first byte of a variant's value: where a by-reference slot points for the type.
void* value_address(VARIANT& v, VARTYPE base) {
    return base == VT_VARIANT ? static_cast<void*>(&v) : static_cast<void*>(&v.llVal);
}

void make_zero(VARIANT& v, VARTYPE base) {
    VariantInit(&v);
    if (base != VT_VARIANT) v.vt = base;
}

bool is_missing(const VARIANT* arg) {
    return arg && arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND;
}

struct Call {
    std::vector<VARIANT> slots;
    std::vector<VARIANT> temps;
    explicit Call(std::size_t n) : slots(n), temps(n) {
        for (std::size_t i = 0; i < n; ++i) {
            VariantInit(&slots[i]);
            VariantInit(&temps[i]);
        }
    }
    ~Call() {
        // Whatever the temporaries hold now (copied inputs, out values nobody took) is ours.
        for (VARIANT& v : temps)
            VariantClear(&v);
    }
    void point_at_temp(std::size_t i, VARTYPE base) {
        slots[i].vt = static_cast<VARTYPE>(VT_BYREF | base);
        slots[i].byref = value_address(temps[i], base);
    }
};

} // namespace

HRESULT dispatch_get_ids_of_names(const InterfaceDescription& d, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!names || !ids) return E_INVALIDARG;
    if (count == 0) return S_OK;
    const MemberDescription* found = nullptr;
    for (const MemberDescription& m : d.members)
        if (same_name(m.name, names[0])) {
            found = &m;
            break;
        }
    if (!found) {
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = found->dispid;
    HRESULT hr = S_OK;
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        for (std::size_t p = 0; p < found->params.size(); ++p)
            if (same_name(found->params[p].name, names[i])) {
                ids[i] = static_cast<DISPID>(p);
                break;
            }
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT dispatch_invoke(IDispatch* self, const InterfaceDescription& d, DISPID id, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argument_error) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
        (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;

    const MemberDescription* m = nullptr;
    if (flags & DISPATCH_PROPERTYPUT) m = find_member(d, id, INVOKE_PROPERTYPUT);
    if (!m && (flags & DISPATCH_PROPERTYPUTREF)) m = find_member(d, id, INVOKE_PROPERTYPUTREF);
    if (!m && (flags & DISPATCH_METHOD)) m = find_member(d, id, INVOKE_FUNC);
    if (!m && (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) m = find_member(d, id, INVOKE_PROPERTYGET);
    if (!m || !m->invoke) return DISP_E_MEMBERNOTFOUND;
    const bool put = m->kind == INVOKE_PROPERTYPUT || m->kind == INVOKE_PROPERTYPUTREF;

    const std::size_t n = m->params.size();
    std::size_t retval = n;
    for (std::size_t i = 0; i < n; ++i)
        if (m->params[i].flags & PARAMFLAG_FRETVAL) retval = i;
    std::size_t put_value = n;
    if (put)
        for (std::size_t i = n; i-- > 0;)
            if (i != retval) {
                put_value = i;
                break;
            }

    // Which caller argument (index into rgvarg) feeds which parameter.
    constexpr UINT absent = ~0u;
    std::vector<UINT> source(n, absent);
    const UINT named = params->cNamedArgs;
    const UINT positional = params->cArgs - named;
    for (UINT k = 0; k < named; ++k) {
        const DISPID name = params->rgdispidNamedArgs[k];
        std::size_t target = n;
        if (name == DISPID_PROPERTYPUT && put)
            target = put_value;
        else if (name >= 0 && static_cast<std::size_t>(name) < n && static_cast<std::size_t>(name) != retval)
            target = static_cast<std::size_t>(name);
        if (target >= n || source[target] != absent) {
            if (argument_error) *argument_error = k;
            return DISP_E_PARAMNOTFOUND;
        }
        source[target] = k;
    }
    if (put && (put_value >= n || source[put_value] == absent))
        return DISP_E_PARAMNOTOPTIONAL; // a put without its value
    {
        UINT k = 0;
        for (std::size_t i = 0; i < n && k < positional; ++i) {
            if (i == retval || (put && i == put_value)) continue;
            if (source[i] != absent) return DISP_E_BADPARAMCOUNT; // given both by position and by name
            source[i] = params->cArgs - 1 - k;                    // the last argument comes first
            ++k;
        }
        if (k < positional) return DISP_E_BADPARAMCOUNT;
    }

    Call call(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ParamDescription& p = m->params[i];
        const VARTYPE base = static_cast<VARTYPE>(p.type & ~VT_BYREF);
        const bool by_reference = (p.type & VT_BYREF) != 0;
        if (i == retval) {
            make_zero(call.temps[i], base);
            call.point_at_temp(i, base);
            continue;
        }
        VARIANT* arg = source[i] == absent ? nullptr : &params->rgvarg[source[i]];
        if (!arg || is_missing(arg)) {
            const bool out_only = (p.flags & PARAMFLAG_FOUT) && !(p.flags & PARAMFLAG_FIN);
            if (!(p.flags & (PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT)) && !out_only) return DISP_E_PARAMNOTOPTIONAL;
            if ((p.flags & PARAMFLAG_FHASDEFAULT) && p.default_value) {
                VARIANT text;
                VariantInit(&text);
                text.vt = VT_BSTR;
                text.bstrVal = bstr_from_cp932(p.default_value);
                HRESULT hr = VariantChangeType(&call.temps[i], &text, 0, base);
                VariantClear(&text);
                if (FAILED(hr)) return hr;
            } else if (base == VT_VARIANT && !by_reference) {
                call.temps[i].vt = VT_ERROR;
                call.temps[i].scode = DISP_E_PARAMNOTFOUND;
            } else {
                make_zero(call.temps[i], base);
            }
            if (by_reference)
                call.point_at_temp(i, base);
            else
                call.slots[i] = call.temps[i];
            continue;
        }
        const UINT at = source[i];
        auto mismatch = [&](HRESULT hr) {
            if (argument_error) *argument_error = at;
            return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
        };
        if (by_reference) {
            if (arg->vt == p.type) {
                call.slots[i] = *arg; // the member writes straight into the caller's storage
            } else if (base == VT_VARIANT) {
                call.slots[i].vt = VT_BYREF | VT_VARIANT;
                call.slots[i].pvarVal = arg->vt == (VT_BYREF | VT_VARIANT) ? arg->pvarVal : arg;
            } else if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal) {
                VARIANT* inner = arg->pvarVal;
                if (inner->vt == VT_EMPTY) {
                    make_zero(*inner, base);
                } else if (inner->vt != base) {
                    HRESULT hr = VariantChangeType(inner, inner, 0, base);
                    if (FAILED(hr)) return mismatch(hr);
                }
                call.slots[i].vt = static_cast<VARTYPE>(VT_BYREF | base);
                call.slots[i].byref = value_address(*inner, base);
            } else {
                // Passed by value: the member gets a converted copy; what it writes back
                // stays with us and is freed after the call.
                HRESULT hr = VariantChangeType(&call.temps[i], arg, 0, base);
                if (FAILED(hr)) return mismatch(hr);
                call.point_at_temp(i, base);
            }
        } else {
            if (base == VT_VARIANT) return DISP_E_BADVARTYPE; // a VARIANT by value is not carried through here
            HRESULT hr = VariantChangeType(&call.temps[i], arg, 0, base);
            if (FAILED(hr)) return mismatch(hr);
            call.slots[i] = call.temps[i];
        }
    }

    // The error object reported must be this call's, not one left over from before.
    SetErrorInfo(0, nullptr);
    HRESULT hr = m->invoke(self, call.slots.data(), n);
    if (FAILED(hr)) {
        if (!exception) return hr;
        std::memset(exception, 0, sizeof *exception);
        exception->scode = hr;
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) == S_OK && info) {
            info->GetSource(&exception->bstrSource);
            info->GetDescription(&exception->bstrDescription);
            info->GetHelpFile(&exception->bstrHelpFile);
            info->GetHelpContext(&exception->dwHelpContext);
            info->Release();
        }
        return DISP_E_EXCEPTION;
    }
    if (retval < n && result) {
        VariantClear(result);
        *result = call.temps[retval];
        VariantInit(&call.temps[retval]);
    } else if (result) {
        VariantClear(result);
    }
    return hr;
}

} // namespace platform::com
