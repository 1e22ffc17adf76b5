#pragma once
// The EXCEPINFO of one Invoke, freeing the strings a failed call left in it when it goes:
//   ExceptionInfo exception;
//   hr = object->Invoke(..., &exception, &argument_error);
#include <platform/com/automation.h>

namespace platform::com {

struct ExceptionInfo : EXCEPINFO {
    ExceptionInfo() : EXCEPINFO{} {}
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    ~ExceptionInfo() {
        SysFreeString(bstrSource);
        SysFreeString(bstrDescription);
        SysFreeString(bstrHelpFile);
    }
};

} // namespace platform::com
