#pragma once
// One import plug-in object, called late-bound by method name: "CDMSetup", "CDMInitialize",
// "CDMConvert", "CDMTerminate". Every method is positional, without a result; a negative
// HRESULT is a failure.
#include <platform/com/automation.h>
#include <platform/com/ref.h>
#include <platform/com/runtime.h>
#include <platform/handles.h>

#include <string>

namespace datamanager {

class ConverterPlugin {
public:
    explicit ConverterPlugin(std::string prog_id) : prog_id_(std::move(prog_id)) {}
    ConverterPlugin(const ConverterPlugin&) = delete;
    ConverterPlugin& operator=(const ConverterPlugin&) = delete;
    ~ConverterPlugin() { release(); }

    // CLSIDFromProgID, CoCreateInstance for IUnknown, then IDispatch; the first failure.
    HRESULT create();
    void release();
    // arguments in the method's order.
    HRESULT invoke(const char* name, VARIANT* arguments, unsigned count);

    HRESULT setup(platform::Handle window);
    HRESULT initialize(platform::Handle window, LONG message, LONG* cancel);
    // path is the file system's (UTF-8) name.
    HRESULT convert(const std::string& path, LONG* year, LONG* month, LONG* day);
    HRESULT terminate();

    const std::string& prog_id() const { return prog_id_; }
    IDispatch* dispatch() const { return dispatch_.get(); }

private:
    platform::com::Ref<IDispatch> dispatch_;
    std::string prog_id_;
};

// GetIDsOfNames by name, then Invoke as a method; arguments in the method's order.
HRESULT invoke_method(IDispatch* object, const char* name, VARIANT* arguments, unsigned count);

// "0x" and the HRESULT in lower-case hexadecimal.
std::string hresult_text(HRESULT hr);

} // namespace datamanager
