// The action that follows the batch command dialog.
#include "batch.h"
#include "document_host.h"

#include "core/data/string_table.h"

namespace morvid {

void RunBatchCommand(DocumentHost& host, int result) {
    switch (result) {
    // The command id is passed on as the open value, and the opened document reads it to tell a
    // favourites run from an all-codes run.
    case 1029:
    case 1031:
        host.OpenDocument(6, result, nullptr);
        break;
    case 1027:
    case 1030:
        host.OpenDocument(7, result, nullptr);
        break;
    case 1028:
        // Nothing is reset unless the answer is Yes; the second box merely confirms.
        if (host.Box(std::string(LoadString(IDS_CLEAR_STEPS_QUESTION)), platform::MbButtons::YesNo,
                     platform::MbIcon::Warning, 1) == platform::MbAnswer::Yes) {
            host.profile().ResetAllKizami();
            host.Box(std::string(LoadString(IDS_STEPS_CLEARED)), platform::MbButtons::Ok,
                     platform::MbIcon::Information);
        }
        break;
    // Other ids do nothing, including the 1 that the default DocumentHost::BatchDialog returns.
    default:
        break;
    }
}

} // namespace morvid
