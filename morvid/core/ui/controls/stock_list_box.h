#pragma once
// CStockListBox: a list box of codes, each drawn as its code and name. The items are the list's
// codes in the order they were added.
#include "stock_list_window.h"

#include <wx/vlbox.h>

#include <vector>

namespace morvid {

class CStockListBox : public wxVListBox, public PStockListWindowsImplement {
public:
    CStockListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);

    // The item height for the dialog the box sits in (8 dialog units of it, plus 2).
    void SetListItemHeight(wxWindow* dialog);
    int item_height() const { return OnMeasureItem(0); }

    // PStockList, over the box's items.
    int AddItem(std::int32_t code) override;
    int DeleteItem(int index) override;
    int InsertItem(int index, std::int32_t code) override;
    int QueryItem(std::int32_t code) override;
    std::int32_t GetItemCode(int index) override;
    int GetItemCount() override;
    void ResetItems() override;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
    wxCoord OnMeasureItem(size_t n) const override;

private:
    void ItemsChanged();

    std::vector<std::int32_t> codes_;
    int item_height_ = 0;
};

} // namespace morvid
