#pragma once
// CStockStatic: a static text showing one code with its name.
#include "stock_list_window.h"

#include <wx/stattext.h>

namespace morvid {

class CStockStatic : public wxStaticText, public PStockListWindowsImplement {
public:
    CStockStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0);

    // The code's text (code and name) for the low 16 bits of the code.
    void SetCode(std::int32_t code);
};

} // namespace morvid
