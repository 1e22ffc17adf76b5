#include "hiashi_doc.h"

namespace morvid {

int CHiashiDoc::OpenWithValue(std::int32_t value, PContext* context) {
    if (!SetOpenValue(value) || !LoadData()) return 0;
    ApplyContext(context);
    return 1;
}

void CHiashiDoc::FillContext(PContext& context) {
    context.document = this;
    context.frame = host_.ActiveFrame();
}

void CHiashiDoc::ApplyContext(PContext* context) {
    if (!context || !context->frame || !context->document) return;
    ledra::Date date;
    context->document->GetFrameDate(date);
    SetFrameRange(date, context->document->GetFrameDays());
}

int CHiashiDoc::SetOpenValue(std::int32_t value) {
    open_value = value;
    return 1;
}

int CHiashiDoc::LoadData() {
    if (source_) return 0;
    source_ = std::make_unique<PStockHiashiData>(tables_, open_value);
    return 1;
}

CBaseDocument* CHiashiDoc::OpenRelated(int template_index, std::int32_t value) {
    PContext context;
    FillContext(context);
    return host_.OpenDocument(template_index, value, &context);
}

bool CHiashiDoc::OnCommand(int id) {
    switch (id) {
    case ID_MORVID:
        OpenRelated(0, open_value);
        return true;
    case ID_CANDLE:
        OpenRelated(3, open_value);
        return true;
    case ID_SHEET:
        OpenRelated(2, open_value);
        return true;
    case ID_ALL_MONTHS_SHEET:
        OpenRelated(5, open_value);
        return true;
    case ID_PERIOD_3_MONTHS:
        SetFrameRange({}, 70);
        return true;
    case ID_PERIOD_6_MONTHS:
        SetFrameRange({}, 128);
        return true;
    case ID_PERIOD_1_YEAR:
        SetFrameRange({}, 256);
        return true;
    case ID_PERIOD_ALL:
        SetFrameRange({}, 0);
        return true;
    case ID_PERIOD_ASK:
        return true; // the frame's range dialog belongs to the window
    default:
        return CBaseDocument::OnCommand(id);
    }
}

} // namespace morvid
