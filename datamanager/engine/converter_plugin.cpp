/*
 * Drives one import plug-in object through IDispatch. create() has to succeed first: it turns the
 * ProgID into a class, creates the object and keeps its dispatch interface. The CDM wrappers then
 * pack their arguments into variants and pass them through invoke() to invoke_method(), which
 * looks the method up by name. Output values come back through LONGs that the caller owns.
 */
#include "engine/converter_plugin.h"

#include <platform/com/bstr.h>
#include <platform/text_encoding.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace datamanager {

std::string hresult_text(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<std::uint32_t>(hr));
    return text;
}

HRESULT ConverterPlugin::create() {
    // The old object goes first, so after any failure below none is held and invoke() answers
    // E_POINTER.
    release();
    std::u16string name = platform::text::cp932_to_utf16(prog_id_);
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(name.c_str(), &clsid);
    if (FAILED(hr)) return hr;
    platform::com::Ref<IUnknown> unknown;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, unknown.put_void());
    if (FAILED(hr)) return hr;
    dispatch_ = unknown.query<IDispatch>(&hr);
    return hr;
}

void ConverterPlugin::release() {
    dispatch_.reset();
}

HRESULT ConverterPlugin::invoke(const char* name, VARIANT* arguments, unsigned count) {
    return invoke_method(dispatch_.get(), name, arguments, count);
}

HRESULT invoke_method(IDispatch* object, const char* name, VARIANT* arguments, unsigned count) {
    if (!object) return E_POINTER;
    std::u16string wide = platform::text::cp932_to_utf16(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // Invoke takes the arguments last first.
    std::vector<VARIANT> reversed(arguments, arguments + count);
    // Swapping the ends inward turns a, b, c into c, b, a. It works on a copy, so the caller's
    // array keeps its order.
    for (std::size_t i = 0; i < reversed.size() / 2; ++i)
        std::swap(reversed[i], reversed[reversed.size() - 1 - i]);
    DISPPARAMS params{reversed.data(), nullptr, count, 0};
    // The null pointers ask for no result or exception details, so a failure shows only in the
    // HRESULT.
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

namespace {

VARIANT long_value(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT long_reference(LONG* value) {
    VARIANT v;
    VariantInit(&v);
    // By reference: the plug-in writes straight into the caller's LONG, which must outlive the
    // call.
    v.vt = VT_I4 | VT_BYREF;
    v.plVal = value;
    return v;
}

} // namespace

HRESULT ConverterPlugin::setup(platform::Handle window) {
    VARIANT arguments[] = {long_value(static_cast<LONG>(window))};
    return invoke("CDMSetup", arguments, 1);
}

HRESULT ConverterPlugin::initialize(platform::Handle window, LONG message, LONG* cancel) {
    VARIANT arguments[] = {long_value(static_cast<LONG>(window)), long_value(message), long_reference(cancel)};
    return invoke("CDMInitialize", arguments, 3);
}

HRESULT ConverterPlugin::convert(const std::string& path, LONG* year, LONG* month, LONG* day) {
    std::u16string wide = platform::text::utf8_to_utf16(path);
    platform::com::Bstr text = platform::com::Bstr::from_utf16(wide);
    if (!text) return E_OUTOFMEMORY;
    VARIANT arguments[4];
    VariantInit(&arguments[0]);
    arguments[0].vt = VT_BSTR;
    // The variant only borrows the string from text, so it must not be cleared here.
    arguments[0].bstrVal = text.get();
    arguments[1] = long_reference(year);
    arguments[2] = long_reference(month);
    arguments[3] = long_reference(day);
    return invoke("CDMConvert", arguments, 4);
}

HRESULT ConverterPlugin::terminate() {
    return invoke("CDMTerminate", nullptr, 0);
}

} // namespace datamanager
