#pragma once
// CNames: the codes and names the database holds, the delivery dates of a code and the
// strikes of a code and delivery month.
#include "error_report.h"
#include "qterra.h"
#include "type_library.h"

namespace qterra {

class CNames final : public platform::com::DispatchObject<CNames, INames, names_interface> {
public:
    HRESULT AllNames(_KindFlag Kind, SAFEARRAY** Codes, SAFEARRAY** Names) override;
    HRESULT AllDeliveries(BSTR Code, double Strike, SAFEARRAY** Deliveries) override;
    HRESULT AllStrikes(BSTR Code, DATE Delivery, SAFEARRAY** Strikes) override;

private:
    ErrorReporter errors_;
};

} // namespace qterra
