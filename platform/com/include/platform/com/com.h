#pragma once
// Everything a client of the component layer needs; servers add <platform/com/server.h>.
#include <platform/com/automation.h>
#include <platform/com/bstr.h>
#include <platform/com/exception_info.h>
#include <platform/com/interfaces.h>
#include <platform/com/ref.h>
#include <platform/com/runtime.h>
#include <platform/com/types.h>
