// Error objects: one per thread, handed over by GetErrorInfo.
#include <platform/com/runtime.h>
#include <platform/com/server.h>

#include <atomic>
#include <new>

namespace {

// Holds the details of a failure so that the caller on the same thread can pick them up after
// seeing a failed HRESULT. A server fills an object through ICreateErrorInfo, and a reader gets
// the same object as IErrorInfo. SetErrorInfo parks one object in the thread's slot, which owns a
// reference to it, and GetErrorInfo empties the slot and passes that reference on. report_error
// runs the whole sequence and returns the HRESULT it was given, so it can stand directly in a
// return statement.
class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
public:
    ~ErrorInfo() {
        SysFreeString(source_);
        SysFreeString(description_);
        SysFreeString(help_file_);
    }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        // Both bases derive from IUnknown, so IUnknown is answered through the IErrorInfo base
        // each time; COM identity needs one stable pointer.
        if (riid == IID_IUnknown || riid == IID_IErrorInfo)
            *object = static_cast<IErrorInfo*>(this);
        else if (riid == IID_ICreateErrorInfo)
            *object = static_cast<ICreateErrorInfo*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override {
        // fetch_sub yields the count before the decrement, so just one caller sees zero and
        // deletes. Only the local may be read after that.
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetGUID(GUID* guid) override {
        if (!guid) return E_INVALIDARG;
        *guid = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* text) override { return copy_out(source_, text); }
    HRESULT GetDescription(BSTR* text) override { return copy_out(description_, text); }
    HRESULT GetHelpFile(BSTR* text) override { return copy_out(help_file_, text); }
    HRESULT GetHelpContext(DWORD* context) override {
        if (!context) return E_INVALIDARG;
        *context = help_context_;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID guid) override {
        guid_ = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR text) override { return copy_in(text, &source_); }
    HRESULT SetDescription(LPOLESTR text) override { return copy_in(text, &description_); }
    HRESULT SetHelpFile(LPOLESTR text) override { return copy_in(text, &help_file_); }
    HRESULT SetHelpContext(DWORD context) override {
        help_context_ = context;
        return S_OK;
    }

private:
    // A string that was not set comes out as null with S_OK. Otherwise the caller gets its own
    // copy and must free it.
    static HRESULT copy_out(BSTR from, BSTR* to) {
        if (!to) return E_INVALIDARG;
        *to = nullptr;
        if (!from) return S_OK;
        *to = SysAllocStringLen(from, SysStringLen(from));
        return *to ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT copy_in(LPOLESTR from, BSTR* to) {
        BSTR copy = nullptr;
        // The copy is made before the old string is freed, so running out of memory keeps the old
        // value. A null input clears the field.
        if (from && !(copy = SysAllocString(from))) return E_OUTOFMEMORY;
        SysFreeString(*to);
        *to = copy;
        return S_OK;
    }

    // Starts at one: the reference held by whoever created the object.
    std::atomic<ULONG> refs_{1};
    GUID guid_{};
    BSTR source_ = nullptr;
    BSTR description_ = nullptr;
    BSTR help_file_ = nullptr;
    DWORD help_context_ = 0;
};

// Releases a thread's error object when the thread ends.
struct ThreadError {
    IErrorInfo* info = nullptr;
    ~ThreadError() {
        if (info) info->Release();
    }
};

thread_local ThreadError thread_error;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
    if (!info) return E_INVALIDARG;
    auto* created = new (std::nothrow) ErrorInfo();
    *info = created;
    return created ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    // Taking the new reference before dropping the old one keeps the object alive when the same
    // one is set again: with one reference it goes 1, 2, 1 and does not touch zero.
    if (info) info->AddRef();
    IErrorInfo* old = thread_error.info;
    thread_error.info = info;
    if (old) old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    if (!info) return E_INVALIDARG;
    *info = thread_error.info;
    // The slot's reference moves to the caller, hence no AddRef. A second call in a row finds
    // nothing and returns S_FALSE.
    thread_error.info = nullptr;
    return *info ? S_OK : S_FALSE;
}

namespace platform::com {

HRESULT report_error(HRESULT hr, std::string_view description, std::string_view source, std::string_view help_file,
                     DWORD help_context, REFGUID iid) {
    ICreateErrorInfo* create = nullptr;
    // Without an error object the original failure code still reaches the caller.
    if (FAILED(CreateErrorInfo(&create))) return hr;
    BSTR text = bstr_from_cp932(description);
    BSTR from = bstr_from_cp932(source);
    BSTR help = help_file.empty() ? nullptr : bstr_from_cp932(help_file);
    create->SetGUID(iid);
    create->SetDescription(text);
    create->SetSource(from);
    create->SetHelpFile(help);
    create->SetHelpContext(help_context);
    // The setters stored copies, so the local strings are freed here.
    SysFreeString(text);
    SysFreeString(from);
    SysFreeString(help);
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        SetErrorInfo(0, info);
        // The count runs 1 on creation, 2 after QueryInterface, 3 after SetErrorInfo; the two
        // releases leave the one owned by the thread's slot.
        info->Release();
    }
    create->Release();
    return hr;
}

} // namespace platform::com
