// IDispatch generated from an interface description: names are found without regard to
// case, arguments arrive in reverse order, a property put carries its value as the named
// argument DISPID_PROPERTYPUT, and every argument is converted to its declared type before
// the member is called through the interface.
#include <platform/com/ref.h>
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

namespace {

// The member a call means: a put asks for the put (or put by reference); a method call takes a
// method or, failing that, a property get, as automation clients expect of either.
const MemberDescription* member_called(const InterfaceDescription& d, DISPID id, WORD flags) {
    const MemberDescription* m = nullptr;
    if (flags & DISPATCH_PROPERTYPUT) m = find_member(d, id, INVOKE_PROPERTYPUT);
    if (!m && (flags & DISPATCH_PROPERTYPUTREF)) m = find_member(d, id, INVOKE_PROPERTYPUTREF);
    if (!m && (flags & DISPATCH_METHOD)) m = find_member(d, id, INVOKE_FUNC);
    if (!m && (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) m = find_member(d, id, INVOKE_PROPERTYGET);
    return m && m->invoke ? m : nullptr;
}

// Where a member's parameters with a role of their own sit: the return value and, for a put,
// the value put (the last parameter that is not the return value). `count` marks one absent.
struct ParameterRoles {
    std::size_t count;
    std::size_t retval;
    std::size_t put_value;
    bool put;
};

ParameterRoles roles_of(const MemberDescription& m) {
    ParameterRoles roles{m.params.size(), m.params.size(), m.params.size(),
                         m.kind == INVOKE_PROPERTYPUT || m.kind == INVOKE_PROPERTYPUTREF};
    for (std::size_t i = 0; i < roles.count; ++i)
        if (m.params[i].flags & PARAMFLAG_FRETVAL) roles.retval = i;
    if (roles.put)
        for (std::size_t i = roles.count; i-- > 0;)
            if (i != roles.retval) {
                roles.put_value = i;
                break;
            }
    return roles;
}

// A parameter no caller argument feeds.
constexpr UINT absent = ~0u;

// The named arguments' parameters: DISPID_PROPERTYPUT names a put's value, any other name is
// the parameter's index. A name that fits no parameter, or one named twice, is refused.
HRESULT match_named_arguments(const ParameterRoles& roles, const DISPPARAMS& params, std::vector<UINT>& source,
                              UINT* argument_error) {
    for (UINT k = 0; k < params.cNamedArgs; ++k) {
        const DISPID name = params.rgdispidNamedArgs[k];
        std::size_t target = roles.count;
        if (name == DISPID_PROPERTYPUT && roles.put)
            target = roles.put_value;
        else if (name >= 0 && static_cast<std::size_t>(name) < roles.count &&
                 static_cast<std::size_t>(name) != roles.retval)
            target = static_cast<std::size_t>(name);
        if (target >= roles.count || source[target] != absent) {
            if (argument_error) *argument_error = k;
            return DISP_E_PARAMNOTFOUND;
        }
        source[target] = k;
    }
    if (roles.put && (roles.put_value >= roles.count || source[roles.put_value] == absent))
        return DISP_E_PARAMNOTOPTIONAL; // a put without its value
    return S_OK;
}

// The positional arguments fill the other parameters in order, the last argument first.
HRESULT match_positional_arguments(const ParameterRoles& roles, const DISPPARAMS& params, std::vector<UINT>& source) {
    const UINT positional = params.cArgs - params.cNamedArgs;
    UINT k = 0;
    for (std::size_t i = 0; i < roles.count && k < positional; ++i) {
        if (i == roles.retval || (roles.put && i == roles.put_value)) continue;
        if (source[i] != absent) return DISP_E_BADPARAMCOUNT; // given both by position and by name
        source[i] = params.cArgs - 1 - k;
        ++k;
    }
    return k < positional ? DISP_E_BADPARAMCOUNT : S_OK;
}

// A parameter the caller left out: its declared default, "missing" for an optional VARIANT
// taken by value, otherwise zero of its type. A required one is refused.
HRESULT prepare_omitted(const ParamDescription& p, Call& call, std::size_t i) {
    const VARTYPE base = static_cast<VARTYPE>(p.type & ~VT_BYREF);
    const bool by_reference = (p.type & VT_BYREF) != 0;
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
    return S_OK;
}

// A conversion of caller argument `at` that failed, as the caller is told of it.
HRESULT mismatch(HRESULT hr, UINT at, UINT* argument_error) {
    if (argument_error) *argument_error = at;
    return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
}

// A by-reference parameter: the member writes straight into the caller's storage where its
// type allows, otherwise into a converted copy that stays with us.
HRESULT prepare_by_reference(const ParamDescription& p, VARIANT* arg, UINT at, Call& call, std::size_t i,
                             UINT* argument_error) {
    const VARTYPE base = static_cast<VARTYPE>(p.type & ~VT_BYREF);
    if (arg->vt == p.type) {
        call.slots[i] = *arg;
    } else if (base == VT_VARIANT) {
        call.slots[i].vt = VT_BYREF | VT_VARIANT;
        call.slots[i].pvarVal = arg->vt == (VT_BYREF | VT_VARIANT) ? arg->pvarVal : arg;
    } else if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal) {
        VARIANT* inner = arg->pvarVal;
        if (inner->vt == VT_EMPTY) {
            make_zero(*inner, base);
        } else if (inner->vt != base) {
            HRESULT hr = VariantChangeType(inner, inner, 0, base);
            if (FAILED(hr)) return mismatch(hr, at, argument_error);
        }
        call.slots[i].vt = static_cast<VARTYPE>(VT_BYREF | base);
        call.slots[i].byref = value_address(*inner, base);
    } else {
        // Passed by value: the member gets a converted copy; what it writes back stays with us
        // and is freed after the call.
        HRESULT hr = VariantChangeType(&call.temps[i], arg, 0, base);
        if (FAILED(hr)) return mismatch(hr, at, argument_error);
        call.point_at_temp(i, base);
    }
    return S_OK;
}

// A parameter taken by value: a copy converted to its declared type.
HRESULT prepare_by_value(const ParamDescription& p, VARIANT* arg, UINT at, Call& call, std::size_t i,
                         UINT* argument_error) {
    const VARTYPE base = static_cast<VARTYPE>(p.type & ~VT_BYREF);
    if (base == VT_VARIANT) return DISP_E_BADVARTYPE; // a VARIANT by value is not carried through here
    HRESULT hr = VariantChangeType(&call.temps[i], arg, 0, base);
    if (FAILED(hr)) return mismatch(hr, at, argument_error);
    call.slots[i] = call.temps[i];
    return S_OK;
}

// Every slot as the member's declared parameter, from the caller argument matched to it.
HRESULT prepare_slots(const MemberDescription& m, const ParameterRoles& roles, const DISPPARAMS& params,
                      const std::vector<UINT>& source, Call& call, UINT* argument_error) {
    for (std::size_t i = 0; i < roles.count; ++i) {
        const ParamDescription& p = m.params[i];
        HRESULT hr = S_OK;
        VARIANT* arg = source[i] == absent ? nullptr : &params.rgvarg[source[i]];
        if (i == roles.retval) {
            const VARTYPE base = static_cast<VARTYPE>(p.type & ~VT_BYREF);
            make_zero(call.temps[i], base);
            call.point_at_temp(i, base);
        } else if (!arg || is_missing(arg)) {
            hr = prepare_omitted(p, call, i);
        } else if (p.type & VT_BYREF) {
            hr = prepare_by_reference(p, arg, source[i], call, i, argument_error);
        } else {
            hr = prepare_by_value(p, arg, source[i], call, i, argument_error);
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// A member's failure as an automation exception: the thread's error object, when there is
// one, moves into EXCEPINFO. Without room for it the member's own code is the answer.
HRESULT exception_from(HRESULT hr, EXCEPINFO* exception) {
    if (!exception) return hr;
    std::memset(exception, 0, sizeof *exception);
    exception->scode = hr;
    Ref<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) == S_OK && info) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->GetHelpFile(&exception->bstrHelpFile);
        info->GetHelpContext(&exception->dwHelpContext);
    }
    return DISP_E_EXCEPTION;
}

// The return value, moved to the caller; a caller's result with nothing to return is cleared.
void hand_over_result(Call& call, const ParameterRoles& roles, VARIANT* result) {
    if (!result) return;
    VariantClear(result);
    if (roles.retval < roles.count) {
        *result = call.temps[roles.retval];
        VariantInit(&call.temps[roles.retval]);
    }
}

} // namespace

HRESULT dispatch_invoke(IDispatch* self, const InterfaceDescription& d, DISPID id, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argument_error) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
        (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;

    const MemberDescription* m = member_called(d, id, flags);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    const ParameterRoles roles = roles_of(*m);

    std::vector<UINT> source(roles.count, absent); // which caller argument feeds which parameter
    HRESULT hr = match_named_arguments(roles, *params, source, argument_error);
    if (SUCCEEDED(hr)) hr = match_positional_arguments(roles, *params, source);
    if (FAILED(hr)) return hr;

    Call call(roles.count);
    hr = prepare_slots(*m, roles, *params, source, call, argument_error);
    if (FAILED(hr)) return hr;

    // The error object reported must be this call's, not one left over from before.
    SetErrorInfo(0, nullptr);
    hr = m->invoke(self, call.slots.data(), roles.count);
    if (FAILED(hr)) return exception_from(hr, exception);
    hand_over_result(call, roles, result);
    return hr;
}

} // namespace platform::com
