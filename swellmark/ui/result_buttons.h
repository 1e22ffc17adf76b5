#pragma once
// The four buttons along the bottom of every candlestick and wave result window, the same in
// each: Command1 "銘柄変更" (the next stock, back to the first after the last; the all-stock
// histogram goes to the first at once), Command2 "パラメタ変更" (the analysis's dialog),
// Command3 "解 析 変 更" (the menu), Command4 "終　　　了" (the end).
#include "forms/form.h"

namespace swellmark {

class Frame;

struct ResultButtonPlaces {
    forms::Twips other_stock;
    forms::Twips parameters;
    forms::Twips analysis;
    forms::Twips end;
};

enum class NextStock { Following, First };

// `end_caption`: the histograms write "終　　　　了" with one space more.
void add_result_buttons(forms::Form& window, Frame& frame, const ResultButtonPlaces& places,
                        NextStock next = NextStock::Following, const char* end_caption = "終　　　了");

} // namespace swellmark
