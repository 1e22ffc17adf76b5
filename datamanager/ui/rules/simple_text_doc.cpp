/*
 * Hands the gathered text to the view and then empties the buffer, whether or not there is a view;
 * closing flushes first.
 */
#include "rules/simple_text_doc.h"

namespace cordtmgr {

// Hides the stream's own flush, which isn't virtual, so std::endl doesn't come here.
void SimpleTextDoc::flush() {
    if (view_)
        view_->insert_text(str());
    else
        setstate(std::ios::badbit);
    str(std::string());
}

void SimpleTextDoc::flush_and_close() {
    flush();
    if (view_) view_->close_view();
}

} // namespace cordtmgr
