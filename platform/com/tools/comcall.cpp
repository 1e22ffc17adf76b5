// comcall PROGID MEMBER [ARGS...] [-- MEMBER [ARGS...]]...
//
// A late-bound client: creates one object by ProgID (or braced CLSID) and calls its
// members in turn by name, so that a server can be checked from outside, stateful objects
// included. "MEMBER=VALUE" puts a property. Out and by-reference arguments are made here
// from the object's type information; an array argument is written "LOWER:E1,E2,...".
//
// Each call prints one line: "MEMBER = RESULT", "MEMBER.PARAM = VALUE" for each
// by-reference argument, "MEMBER: ok" when there is nothing to show, or
// "MEMBER: error 0x........" followed, for an exception, by its scode, description and
// source. Exit code 0 when every call succeeded, 1 when one failed, 2 when the object
// could not be created or the command line is wrong.
#include <platform/com/com.h>
#include <platform/standard_descriptors.h>
#include <platform/text_encoding.h>

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Parses the command line into a list of calls, creates one object and runs the calls on it in
// order through IDispatch. For each call the member name becomes a DISPID, the type information
// supplies the parameter types, the texts are converted to variants, and the result and
// by-reference arguments are printed after Invoke. Text is held as CP932 and becomes UTF-16 only
// where it is handed to COM. A failed call prints its error and turns the exit code to 1, but the
// calls after it still run.
struct Call {
    std::string member;
    // Optional, so that "Name=" puts an empty text while "Name" alone is a call or a read.
    std::optional<std::string> put_value;
    std::vector<std::string> args;
};

// Arguments come in the terminal's encoding; they are turned into CP932 once, as they are read,
// since they are echoed inside the CP932 output.
std::string cp932_argument(const char* text, bool utf8) {
    return utf8 ? platform::text::utf8_to_cp932(text) : std::string(text);
}

std::u16string from_argument(const std::string& cp932) {
    return platform::text::cp932_to_utf16(cp932);
}

void print(const std::string& cp932) {
    platform::text::write_console(STDOUT_FILENO, cp932 + "\n");
}

std::string hex(HRESULT hr) {
    char text[16];
    // The cast makes a negative HRESULT print as eight plain hex digits; with "0x" and the
    // terminator that is 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// Folds a nested type description into one VARTYPE by turning pointers and arrays into flags: a
// VT_PTR to a VT_SAFEARRAY of VT_I4 becomes VT_BYREF | VT_ARRAY | VT_I4.
VARTYPE vartype_of(const TYPEDESC& t) {
    if (t.vt == VT_PTR && t.lptdesc) return static_cast<VARTYPE>(VT_BYREF | vartype_of(*t.lptdesc));
    if (t.vt == VT_SAFEARRAY && t.lptdesc) return static_cast<VARTYPE>(VT_ARRAY | vartype_of(*t.lptdesc));
    if (t.vt == VT_USERDEFINED) return VT_I4; // enumerations travel as long
    return t.vt;
}

// Wraps the text in a BSTR variant and leaves the parsing to VariantChangeType. VT_VARIANT is no
// type to convert to, so such a value stays a string. The caller must have initialised out, since
// the copy and the conversion clear what it held, and the caller owns the value afterwards.
HRESULT scalar_from_text(const std::string& text, VARTYPE vt, VARIANT* out) {
    VARIANT source;
    VariantInit(&source);
    const std::u16string wide = from_argument(text);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    HRESULT hr = vt == VT_VARIANT ? VariantCopy(out, &source) : VariantChangeType(out, &source, 0, vt);
    VariantClear(&source);
    return hr;
}

// "LOWER:E1,E2,..." or "E1,E2,..." (lower bound 0); "" is an empty array.
HRESULT array_from_text(const std::string& text, VARTYPE element, SAFEARRAY** out) {
    LONG lower = 0;
    std::string list = text;
    const auto colon = text.find(':');
    // The first colon ends the lower bound, so elements that contain a colon need the bound
    // written out: "0:a:b" is one element, "a:b".
    if (colon != std::string::npos) {
        VARIANT bound;
        VariantInit(&bound);
        HRESULT hr = scalar_from_text(text.substr(0, colon), VT_I4, &bound);
        if (FAILED(hr)) return hr;
        lower = bound.lVal;
        list = text.substr(colon + 1);
    }
    std::vector<std::string> items;
    // An empty list skips the loop and gives no items, while a trailing comma counts: "1," gives
    // "1" and "".
    for (std::size_t at = 0; !list.empty();) {
        const auto comma = list.find(',', at);
        items.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    SAFEARRAY* array = SafeArrayCreateVector(element, lower, static_cast<ULONG>(items.size()));
    if (!array) return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < items.size(); ++i) {
        VARIANT value;
        VariantInit(&value);
        HRESULT hr = scalar_from_text(items[i], element, &value);
        LONG index = lower + static_cast<LONG>(i);
        if (SUCCEEDED(hr)) {
            // SafeArrayPutElement wants the BSTR itself, but the address of any other value. The
            // plain values share one union, so the address of llVal serves for all of them.
            void* item = element == VT_VARIANT ? static_cast<void*>(&value)
                         : element == VT_BSTR  ? static_cast<void*>(value.bstrVal)
                                               : static_cast<void*>(&value.llVal);
            hr = SafeArrayPutElement(array, &index, item);
        }
        // The array has stored its own copy, so the converted value is freed whether or not the
        // put succeeded.
        VariantClear(&value);
        if (FAILED(hr)) {
            // Also frees the elements stored so far; out is not written on failure.
            SafeArrayDestroy(array);
            return hr;
        }
    }
    *out = array;
    return S_OK;
}

// Initialises out itself, so the caller may clear it after a failure too. vt must come without
// VT_BYREF: the array branch strips only VT_ARRAY and takes the rest as the element type.
HRESULT value_from_text(const std::string& text, VARTYPE vt, VARIANT* out) {
    VariantInit(out);
    if (vt & VT_ARRAY) {
        SAFEARRAY* array = nullptr;
        HRESULT hr = array_from_text(text, static_cast<VARTYPE>(vt & ~VT_ARRAY), &array);
        if (FAILED(hr)) return hr;
        out->vt = vt;
        out->parray = array;
        return S_OK;
    }
    return scalar_from_text(text, vt, out);
}

// Declared ahead because format and format_array call each other: an array element may be a
// variant that holds an array.
std::string format(const VARIANT& given);

// An automation date (days since 1899/12/30, the fraction the time of day) as a calendar date,
// with the time when there is one.
std::string calendar_date(DATE date) {
    // Written as a negated range so that NaN is refused as well. An empty result makes format
    // leave the date out.
    if (!(date > -700000.0 && date < 3000000.0)) return "";
    // Truncation goes toward zero because the fraction of a negative date still counts forward:
    // -1.25 is day -1 at 06:00.
    const double whole = std::trunc(date);
    // Days to a civil date (proleptic Gregorian), counted from 1970/01/01.
    long long z = static_cast<long long>(whole) - 25569 + 719468;
    // An era is 400 years, or 146097 days. The adjustment for negative z makes the division round
    // down. For 38716, z is 732615, which gives era 5 and day 2130 within it.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: (2130 - 1 + 0 - 0) / 365 = 5.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years start in March here, which puts the leap day at the end of the year. Day 304 gives mp
    // 9, December, and day 304 - 275 + 1 = 30.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld/%02lld/%02lld", year, month, day);
    std::string shown = text;
    // The time counts from midnight on either side of day 0.
    const long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
    if (seconds > 0 && seconds < 86400) {
        std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
        shown += text;
    }
    return shown;
}

// Writes the notation that array_from_text reads, lower bound first: "5330:2,4". An array without
// elements shows just its bound, such as "0:".
std::string format_array(SAFEARRAY* array) {
    if (!array) return "(null)";
    VARTYPE element = VT_EMPTY;
    SafeArrayGetVartype(array, &element);
    // These starting values make the loop run zero times if the bounds cannot be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    std::string text = std::to_string(lower) + ":";
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT value;
        VariantInit(&value);
        if (element == VT_VARIANT) {
            SafeArrayGetElement(array, &i, &value);
        } else {
            // The type is set before the element is fetched, so that format reads the right union
            // member and VariantClear frees a copied BSTR. A VARIANT element brings its own type.
            value.vt = element;
            SafeArrayGetElement(array, &i, &value.llVal);
        }
        if (i > lower) text += ",";
        text += format(value);
        VariantClear(&value);
    }
    return text;
}

std::string format(const VARIANT& given) {
    VARIANT v;
    VariantInit(&v);
    // Follows a by-reference variant to its value and makes a copy, so clearing v leaves the
    // caller's variant alone.
    if (FAILED(VariantCopyInd(&v, &given))) return "(unreadable)";
    std::string text;
    // Tested first because an array's vt is the flag combined with the element type and equals
    // none of the values below.
    if (v.vt & VT_ARRAY) {
        text = format_array(v.parray);
    } else if (v.vt == VT_EMPTY) {
        text = "(empty)";
    } else if (v.vt == VT_NULL) {
        text = "(null)";
    } else if (v.vt == VT_BSTR) {
        text = platform::com::cp932_from_bstr(v.bstrVal);
    } else if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) {
        text = v.punkVal ? "(object)" : "(nothing)";
    } else if (v.vt == VT_ERROR) {
        text = "error " + hex(v.scode);
    } else {
        VARIANT s;
        VariantInit(&s);
        // Other types are put into words by the library; one it cannot convert is shown by its
        // type number.
        text = SUCCEEDED(VariantChangeType(&s, &v, 0, VT_BSTR)) ? platform::com::cp932_from_bstr(s.bstrVal)
                                                                : "(vartype " + std::to_string(v.vt) + ")";
        VariantClear(&s);
        if (v.vt == VT_DATE) {
            const std::string date = calendar_date(v.date);
            if (!date.empty()) text += " (" + date + ")";
        }
    }
    VariantClear(&v);
    return text;
}

// What a call needs to know of one declared parameter; type may carry the VT_BYREF and VT_ARRAY
// flags.
struct Param {
    std::string name;
    VARTYPE type = VT_BSTR;
    USHORT flags = PARAMFLAG_FIN;
};

// The declared parameters of the member that the call reaches, when the object says.
std::vector<Param> declared_params(ITypeInfo* info, DISPID id, INVOKEKIND wanted, bool* found) {
    std::vector<Param> params;
    *found = false;
    // Without type information found stays false, and run_call then passes every argument as a
    // string.
    if (!info) return params;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return params;
    // Copied out because attr must not be read after its release.
    const WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    // A call may name a method or a property to read, so a second pass looks for the property
    // getter. A put looks only for its setter.
    for (int pass = 0; pass < 2 && !*found; ++pass) {
        const INVOKEKIND kind = pass == 0 ? wanted : INVOKE_PROPERTYGET;
        if (pass == 1 && wanted != INVOKE_FUNC) break;
        for (UINT i = 0; i < count && !*found; ++i) {
            FUNCDESC* desc = nullptr;
            if (FAILED(info->GetFuncDesc(i, &desc))) continue;
            if (desc->memid == id && desc->invkind == kind) {
                *found = true;
                // GetNames lists the member's own name first, hence the extra slot and the p + 1
                // below.
                std::vector<BSTR> names(desc->cParams + 1, nullptr);
                UINT got = 0;
                info->GetNames(id, names.data(), static_cast<UINT>(names.size()), &got);
                for (SHORT p = 0; p < desc->cParams; ++p) {
                    Param param;
                    param.type = vartype_of(desc->lprgelemdescParam[p].tdesc);
                    param.flags = desc->lprgelemdescParam[p].paramdesc.wParamFlags;
                    // A parameter whose name was not returned is called by its position, "arg1"
                    // for the first.
                    param.name = static_cast<UINT>(p + 1) < got ? platform::com::cp932_from_bstr(names[p + 1])
                                                                : "arg" + std::to_string(p + 1);
                    params.push_back(param);
                }
                for (UINT n = 0; n < got; ++n)
                    SysFreeString(names[n]);
            }
            info->ReleaseFuncDesc(desc);
        }
    }
    return params;
}

// One argument as the call passes it: by reference ones point into their holder.
struct Argument {
    VARIANT holder;
    bool by_reference = false;
    VARTYPE declared = VT_BSTR;
    std::string name;
    // The destructor clears the holder, so it has to be a valid variant from the start.
    Argument() { VariantInit(&holder); }
    ~Argument() { VariantClear(&holder); }
    // A copy would free the same string or array a second time.
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;
};

// Runs one call from name lookup to printed result. Every failing step prints its own error line
// and returns false; by-reference arguments are printed only after a successful Invoke.
bool run_call(IDispatch* object, ITypeInfo* info, const Call& call) {
    std::u16string wide_name = from_argument(call.member);
    LPOLESTR names[] = {wide_name.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        print(call.member + ": error " + hex(hr));
        return false;
    }
    const bool put = call.put_value.has_value();
    bool described = false;
    std::vector<Param> params = declared_params(info, id, put ? INVOKE_PROPERTYPUT : INVOKE_FUNC, &described);

    std::vector<std::string> values = call.args;
    // The new value follows any index arguments: "Item=5 2" gives the values "2", "5".
    if (put) values.push_back(*call.put_value);
    std::vector<std::unique_ptr<Argument>> arguments;
    std::size_t next = 0;
    auto fill = [&](Argument& a, const std::string& text, VARTYPE type) -> bool {
        // VT_BYREF is dropped because the holder keeps the plain value; the reference to it is
        // made when the block is built.
        const VARTYPE base = static_cast<VARTYPE>(type & ~VT_BYREF);
        HRESULT converted = value_from_text(text, base, &a.holder);
        if (FAILED(converted)) {
            print(call.member + ": error " + hex(converted) + " (argument \"" + text + "\")");
            return false;
        }
        return true;
    };
    if (described) {
        for (const Param& p : params) {
            // The return value comes back through Invoke's result and takes no argument.
            if (p.flags & PARAMFLAG_FRETVAL) continue;
            auto a = std::make_unique<Argument>();
            a->name = p.name;
            const VARTYPE base = static_cast<VARTYPE>(p.type & ~VT_BYREF);
            // An out-only parameter uses up no text from the command line, so the next text goes
            // to the next input parameter.
            const bool out_only = (p.flags & PARAMFLAG_FOUT) && !(p.flags & PARAMFLAG_FIN);
            if (!out_only && next < values.size()) {
                if (!fill(*a, values[next++], p.type)) return false;
            } else if (!(p.type & VT_BYREF)) {
                // Not given: leave it to the object's default.
                a->holder.vt = VT_ERROR;
                // VT_ERROR with this code is Automation's mark for an omitted optional argument.
                a->holder.scode = DISP_E_PARAMNOTFOUND;
            } else if (base != VT_VARIANT) {
                // Gives the object a slot of the declared type to write into; a by-reference
                // VARIANT stays VT_EMPTY and can take any type.
                a->holder.vt = base;
            }
            a->by_reference = (p.type & VT_BYREF) != 0;
            a->declared = p.type;
            arguments.push_back(std::move(a));
        }
        // Trailing arguments nobody gave are left out rather than marked missing.
        while (!arguments.empty() && arguments.back()->holder.vt == VT_ERROR && !arguments.back()->by_reference)
            arguments.pop_back();
    }
    for (; next < values.size(); ++next) { // beyond what is declared: let the object judge
        auto a = std::make_unique<Argument>();
        a->name = "arg" + std::to_string(arguments.size() + 1);
        if (!fill(*a, values[next], VT_BSTR)) return false;
        arguments.push_back(std::move(a));
    }

    // Automation wants the last argument first.
    std::vector<VARIANT> block(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        Argument& a = *arguments[i];
        // Of three arguments, the first goes to block[2] and the last to block[0].
        VARIANT& v = block[arguments.size() - 1 - i];
        VariantInit(&v);
        if (a.by_reference) {
            const bool variant = (a.declared & ~VT_BYREF) == VT_VARIANT;
            // The reference points into the holder, so what the object writes is there to be
            // printed and freed later. A VARIANT parameter gets the address of the whole holder,
            // any other type that of the value inside it.
            v.vt = static_cast<VARTYPE>(VT_BYREF | (variant ? static_cast<VARTYPE>(VT_VARIANT) : a.holder.vt));
            v.byref = variant ? static_cast<void*>(&a.holder) : static_cast<void*>(&a.holder.llVal);
        } else {
            v = a.holder; // borrowed: the holder frees it
        }
    }
    // Automation requires the new value of a put to be a named argument with this id. It was
    // appended last, so after the reversal it is block[0], the place the single name refers to.
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS dispparams{block.empty() ? nullptr : block.data(), put ? &put_id : nullptr,
                          static_cast<UINT>(block.size()), put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    platform::com::ExceptionInfo exception;
    UINT argument_error = 0;
    // Both flags go together because the command line does not tell a method from a property read.
    // A put has no result to receive.
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT,
                        put ? DISPATCH_PROPERTYPUT : static_cast<WORD>(DISPATCH_METHOD | DISPATCH_PROPERTYGET),
                        &dispparams, put ? nullptr : &result, &exception, &argument_error);
    if (FAILED(hr)) {
        print(call.member + ": error " + hex(hr));
        if (hr == DISP_E_EXCEPTION) {
            print("  scode: " + hex(exception.scode));
            print("  description: " + platform::com::cp932_from_bstr(exception.bstrDescription));
            print("  source: " + platform::com::cp932_from_bstr(exception.bstrSource));
        } else if (hr == DISP_E_TYPEMISMATCH) {
            // The index counts within the reversed block: of three arguments, index 0 is reported
            // as argument 3.
            print("  argument: " + std::to_string(block.size() - argument_error));
        }
        return false;
    }
    bool shown = false;
    if (result.vt != VT_EMPTY) {
        print(call.member + " = " + format(result));
        shown = true;
    }
    VariantClear(&result);
    for (const auto& a : arguments)
        if (a->by_reference) {
            print(call.member + "." + a->name + " = " + format(a->holder));
            shown = true;
        }
    if (!shown) print(call.member + ": ok");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    // Takes the character set from the environment; without this call nl_langinfo would answer for
    // the "C" locale. Only LC_CTYPE changes, so number formatting stays as it was.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (argc < 3) {
        platform::text::write_console(STDERR_FILENO,
                                      "usage: comcall PROGID MEMBER [ARGS...] [-- MEMBER [ARGS...]]...\n");
        return 2;
    }
    std::vector<Call> calls;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = cp932_argument(argv[i], utf8);
        if (arg == "--") {
            // Opens a call without a name; the next argument supplies it.
            calls.emplace_back();
            continue;
        }
        if (calls.empty() || calls.back().member.empty()) {
            if (calls.empty()) calls.emplace_back();
            // Only the first "=" of the member position splits, so "Count=5" gives member "Count"
            // and value "5", while later arguments may contain "=" freely.
            const auto equals = arg.find('=');
            calls.back().member = arg.substr(0, equals);
            if (equals != std::string::npos) calls.back().put_value = arg.substr(equals + 1);
        } else {
            calls.back().args.push_back(arg);
        }
    }
    // A leading, doubled or trailing "--" leaves a nameless call. Checking before the object is
    // created means that a wrong command line runs nothing.
    for (const Call& call : calls)
        if (call.member.empty()) {
            platform::text::write_console(STDERR_FILENO, "comcall: a member name is missing\n");
            return 2;
        }

    CoInitialize(nullptr);
    const std::string prog_id_text = cp932_argument(argv[1], utf8);
    const std::u16string prog_id = from_argument(prog_id_text);
    CLSID clsid{};
    // Takes a braced CLSID as well as a ProgID, which it looks up in the registry.
    HRESULT hr = CLSIDFromString(prog_id.c_str(), &clsid);
    platform::com::Ref<IDispatch> object;
    if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void());
    if (FAILED(hr)) {
        print(prog_id_text + ": error " + hex(hr));
        CoUninitialize();
        return 2;
    }
    bool all_succeeded = true;
    {
        // The inner scope releases the type information before the object and before
        // CoUninitialize.
        platform::com::Ref<ITypeInfo> info;
        // A failing call's out-parameter holds no reference, whatever it was left with.
        if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()))) static_cast<void>(info.detach());
        for (const Call& call : calls)
            all_succeeded = run_call(object.get(), info.get(), call) && all_succeeded;
    }
    // Interfaces have to be released while COM is still initialised.
    object.reset();
    CoUninitialize();
    return all_succeeded ? 0 : 1;
}
