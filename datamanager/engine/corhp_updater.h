#pragma once
// The download: for each enabled data kind, the server's day blocks after the last day held,
// each checked, decoded into "stktmp.txt" and imported as a one-day price text.
#include "engine/corhp_getter.h"
#include "engine/text_updater.h"

#include <ledra/date.h>

namespace datamanager {

class CorhpUpdater : public TextUpdater {
public:
    // Results of a block besides the import's own.
    static constexpr int nothing_newer = -1, http_failed = 2, damaged = 9, crc_mismatch = 10, huffman_failed = 11,
                         cannot_create = 12, cannot_write = 13, cannot_read = 14, cancelled_between_steps = 257;

    explicit CorhpUpdater(ProgressSink& sink) : TextUpdater(sink) {}
    ~CorhpUpdater() override { wait_worker(); }

    [[nodiscard]] unsigned run() override;
    // ok, or the first positive block result.
    [[nodiscard]] int fetch_all_kinds(ledra::Date end, CorhpGetter& getter);
    // One request and its import; start advances to the block's day.
    [[nodiscard]] int fetch_block(char letter, const char* name, ledra::Date& start, CorhpGetter& getter, bool quiet);

    // The last day already held of each kind.
    static ledra::Date stock_start_date();
    static ledra::Date us_start_date();
    static ledra::Date futures_start_date();
    static ledra::Date nikkei_start_date();

private:
    int fail(int code, const std::string& text);
};

} // namespace datamanager
