// The library's entry points: each checks the handle, then hands over to the port object.
#include "corcomm/corcomm.h"

#include "port_object.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

constexpr char Magic[4] = {'C', 'C', 'O', 'M'};

// The handle's layout is part of the interface: 24 bytes, every field in its natural place.
static_assert(sizeof(CorCommHandle) == 24 && offsetof(CorCommHandle, magic) == 4 &&
              offsetof(CorCommHandle, buffer) == 8 && offsetof(CorCommHandle, port) == 16);

corcomm::PortObject* port_of(CorCommHandle* handle) {
    if (!handle || std::memcmp(handle->magic, Magic, sizeof Magic) != 0) return nullptr;
    return static_cast<corcomm::PortObject*>(handle->port);
}

// Nothing may cross the C boundary as an exception: a failure is a 0.
template <class Call> int guarded(Call call) {
    try {
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" int CorCommCreate(CorCommHandle* handle, const char* port_name) {
    if (!handle) return 0;
    handle->buffer_size = 0;
    handle->buffer = nullptr;
    std::memcpy(handle->magic, Magic, sizeof Magic);
    handle->port = nullptr;
    if (!port_name) return 0;
    return guarded([&] {
        handle->port = new (std::nothrow) corcomm::PortObject(port_name);
        return handle->port != nullptr;
    });
}

extern "C" int CorCommSetMessageID(CorCommHandle* handle, uint32_t window, uint32_t message) {
    corcomm::PortObject* port = port_of(handle);
    if (!port) return 0;
    port->set_window(window, message, handle->buffer_size, handle->buffer);
    return 1;
}

extern "C" int CorCommSetCallbackProc(CorCommHandle* handle, CorCommCallback callback, intptr_t value) {
    corcomm::PortObject* port = port_of(handle);
    if (!port) return 0;
    port->set_callback(callback, value, handle->buffer_size, handle->buffer);
    return 1;
}

extern "C" int CorCommSetProp(CorCommHandle* handle, int baud, int byte_size, int flow, int parity, int stop_bits) {
    corcomm::PortObject* port = port_of(handle);
    if (!port) return 0;
    corcomm::LineCodes codes;
    codes.baud = static_cast<std::uint32_t>(baud);
    codes.byte_size = static_cast<std::uint8_t>(byte_size);
    codes.flow = static_cast<std::uint8_t>(flow);
    codes.parity = static_cast<std::uint8_t>(parity);
    codes.stop_bits = static_cast<std::uint8_t>(stop_bits);
    return port->set_line(codes) ? 1 : 0;
}

extern "C" int CorCommSetPropDefault(CorCommHandle* handle) {
    return CorCommSetProp(handle, 9600, 8, 2, 0, 0);
}

extern "C" int CorCommBegin(CorCommHandle* handle) {
    corcomm::PortObject* port = port_of(handle);
    return port ? guarded([&] { return port->begin(); }) : 0;
}

extern "C" int CorCommWrite(CorCommHandle* handle, const void* data, int length) {
    corcomm::PortObject* port = port_of(handle);
    return port ? guarded([&] { return port->write(data, length); }) : 0;
}

extern "C" int CorCommEnd(CorCommHandle* handle) {
    corcomm::PortObject* port = port_of(handle);
    if (!port) return 0;
    // A port whose opening failed is freed too: nothing of it may outlive its handle.
    const int ended = guarded([&] { return port->end(); });
    delete port;
    std::memset(handle, 0, sizeof *handle);
    return ended;
}
