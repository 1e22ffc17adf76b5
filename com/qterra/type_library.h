#pragma once
// The descriptions of qterra's three interfaces, from which dispatch and type information are
// generated, and the type library that lists them.
#include <platform/com/server.h>

namespace qterra {

extern const platform::com::InterfaceDescription prices_interface;
extern const platform::com::InterfaceDescription calendar_interface;
extern const platform::com::InterfaceDescription names_interface;

} // namespace qterra

COM_EXPORT const platform::com::TypeLibDescription ComTypeLibrary;
