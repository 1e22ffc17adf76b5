#pragma once
// The document host of the stock edition: the shared host's boxes, questions and progress
// display, the edition's settings, and opening a document for a code text.
#include "core/docs/document_host.h"
#include "stock/docs/stock_settings.h"

#include <string>

namespace morvid::stock {

class StockDocumentHost : public morvid::DocumentHost {
public:
    StockDocumentHost(morvid::PAppProfile& profile, StockSettings& settings)
        : morvid::DocumentHost(profile), settings_(settings) {}

    StockSettings& settings() const { return settings_; }
    // Opens the document of the template (0 the method chart) for a code; an empty code
    // opens nothing.
    virtual void OpenCode(int template_index, const std::string& code, morvid::PContext* context = nullptr) = 0;
    // The code settings of a method window on its record: 0 cancel, 1 another window, 2 this window.
    virtual int CodeProperties(const std::string&, PKizami&) { return 0; }

private:
    StockSettings& settings_;
};

} // namespace morvid::stock
