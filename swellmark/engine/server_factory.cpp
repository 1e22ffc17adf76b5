/*
 * Creates COM server objects through class objects that are looked up once and then kept, and
 * carries server failures as exceptions with their HRESULT.
 */
#include "engine/server_factory.h"

#include <cstdio>
#include <new>

namespace swellmark {

namespace {

std::string what_text(HRESULT hresult, const std::string& description) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hresult));
    return description.empty() ? std::string(code) : std::string(code) + " " + description;
}

} // namespace

// The base class is initialised first, so the message is built before the description is moved
// into its member.
ServerError::ServerError(HRESULT hresult, std::string description)
    : std::runtime_error(what_text(hresult, description)), hresult_(hresult), description_(std::move(description)) {}

ComServerFactory::ComServerFactory() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}

ComServerFactory::~ComServerFactory() {
    // The class objects must be released while COM is still initialised. CoUninitialize may only
    // balance a CoInitialize that succeeded, which includes S_FALSE, and has to run on the same
    // thread.
    for (ClassObject& kept : classes_)
        kept.factory->Release();
    if (initialised_) CoUninitialize();
}

// What CoCreateInstance does, with the class object kept for the next object of the class.
HRESULT ComServerFactory::create(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    for (const ClassObject& kept : classes_)
        if (kept.clsid == clsid) factory = kept.factory;
    if (!factory) {
        const HRESULT hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                            reinterpret_cast<void**>(&factory));
        if (FAILED(hr)) return hr;
        if (!factory) return E_NOINTERFACE;
        try {
            // The list takes over the reference from CoGetClassObject, which the destructor
            // releases. If the list cannot grow, the reference is released here after its one use.
            classes_.push_back({clsid, factory});
        } catch (const std::bad_alloc&) {
            // Not kept: this object is made all the same.
            const HRESULT made = factory->CreateInstance(nullptr, iid, object);
            factory->Release();
            return made;
        }
    }
    return factory->CreateInstance(nullptr, iid, object);
}

} // namespace swellmark
