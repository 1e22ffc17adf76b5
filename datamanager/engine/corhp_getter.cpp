#include "engine/corhp_getter.h"

#include "engine/background_progress_dialog.h"

#include <algorithm>

namespace datamanager {

int CorhpGetter::reading() {
    if (dialog_.is_cancelling()) return -1;
    long announced = get_content_length_header();
    if (announced > 0) {
        // The server's length is outside input: a body longer than announced stays at 100.
        // Scaled in 128 bits, so no announced length can overflow it.
        __int128 received = std::clamp(get_content_length(), 0L, announced);
        dialog_.show_progress(nullptr, static_cast<int>(received * 100 / announced));
    }
    return 0;
}

} // namespace datamanager
