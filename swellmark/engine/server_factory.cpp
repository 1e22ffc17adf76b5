#include "engine/server_factory.h"

#include <cstdio>

namespace swellmark {

namespace {

std::string what_text(HRESULT hresult, const std::string& description) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hresult));
    return description.empty() ? std::string(code) : std::string(code) + " " + description;
}

} // namespace

ServerError::ServerError(HRESULT hresult, std::string description)
    : std::runtime_error(what_text(hresult, description)), hresult_(hresult), description_(std::move(description)) {}

ComServerFactory::ComServerFactory() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}

ComServerFactory::~ComServerFactory() {
    if (initialised_) CoUninitialize();
}

HRESULT ComServerFactory::create(REFCLSID clsid, REFIID iid, void** object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

} // namespace swellmark
