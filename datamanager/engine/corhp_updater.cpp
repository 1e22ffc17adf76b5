/*
 * Brings the library up to date over HTTP, one day block at a time. run() sets up the client, and
 * fetch_all_kinds() takes the enabled kinds in turn, each from the last day the library holds.
 * fetch_block() requests the block after that day, checks and decodes it, imports it through a
 * work file and moves the day forward. Zero asks for the next block, a negative result ends only
 * the current kind, and a positive one ends the whole run.
 */
#include "engine/corhp_updater.h"

#include "engine/download_block.h"
#include "engine/download_settings.h"
#include "engine/engine_clock.h"

#include <ledra/stock.h>

#include <platform/paths.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace datamanager {

using ledra::Date;
using ledra::Stock;

namespace {

// The account field of the request; the server does not look at it.
constexpr unsigned char account_field[8] = {};

// The last day on which any of the reference spot instruments holds a record, within the
// newest 500 trading days.
Date spot_start_date(std::initializer_list<const char*> codes) {
    constexpr int from = 7692;
    std::vector<std::unique_ptr<Stock>> held;
    int end = -1;
    for (const char* code : codes) {
        auto s = std::make_unique<Stock>(0, Stock::Days);
        ledra::StockProperty prop;
        prop.set_code(code);
        prop.market = 0;
        // A code that cannot be selected or read is passed over, and the others still decide the
        // day.
        if (!s->select(prop)) continue;
        if (!s->read(from, Stock::Days)) continue;
        end = std::max(end, s->end());
        held.push_back(std::move(s));
    }
    // Positions mean the same day for every instrument, so one walk back from the furthest end
    // serves them all. With ends 8000 and 7998 it starts at 7999. If nothing was read, end is
    // still -1 and the loop does not run.
    for (int p = end - 1; p >= from; --p)
        for (const auto& s : held)
            if (s->is_inbound(p) && !s->is_closed(p)) return Stock::date(p);
    // Nothing held: the server keeps about six months.
    return EngineClock::today().backward_month(6);
}

// The last day held of the newest December contract of a futures code that has any record.
Date futures_code_start_date(const char* code) {
    Date newest = Stock::latest_date();
    // The search starts a year ahead: with a newest day in 2024 it tries December 2025 first, then
    // goes down to December 2021. An empty calendar counts from today.
    int year = (newest ? newest : EngineClock::today()).forward_year(1).year();
    auto s = std::make_unique<Stock>(0, Stock::Days);
    for (int y = year; y >= 2021; --y) {
        ledra::StockProperty prop;
        prop.set_code(code);
        prop.market = 0;
        prop.delivery = Date(y, 12, 1);
        // The selection may come back with another delivery, so its month is compared with the one
        // asked for.
        if (!s->select(prop) || ledra::Month(s->delivery()) != ledra::Month(prop.delivery)) continue;
        if (!s->read(0, Stock::Days)) continue;
        int p = s->end() - 1;
        while (p >= s->begin() && s->is_closed(p))
            --p;
        // A contract without any record says nothing about the last day held.
        if (p >= s->begin() && p >= 0) return Stock::date(p);
    }
    // Without any recorded contract the download begins after this fixed day.
    return Date(2021, 1, 1);
}

} // namespace

Date CorhpUpdater::stock_start_date() {
    return spot_start_date({"9501", "6758", "5401"});
}
Date CorhpUpdater::us_start_date() {
    return spot_start_date({"A", "KO", "GM"});
}
Date CorhpUpdater::futures_start_date() {
    return futures_code_start_date("501");
}
Date CorhpUpdater::nikkei_start_date() {
    return futures_code_start_date("1001");
}


int CorhpUpdater::fail(int code, const std::string& text) {
    // Reports the text and hands the code back, so an error path is a single return.
    log_and_show(text);
    return code;
}

unsigned CorhpUpdater::run() {
    CorhpGetter getter(*this);
    std::string proxy = DownloadSettings::proxy_host();
    if (!proxy.empty()) getter.set_proxy(proxy.c_str(), DownloadSettings::proxy_service().c_str());
    getter.set_timeout(DownloadSettings::timeout(), 0);
    Date end = EngineClock::today();
    std::ostringstream now;
    now << "現在の日付: " << end << "\n";
    log_text(now.str());
    int result = fetch_all_kinds(end, getter);
    if (DownloadSettings::flag("AutoDisconnect")) {
        // There is no dial-up here: the connection list is always empty.
        log_text("切断しています。\n");
        log_text(" 接続数: 0\n");
    }
    // The result is returned only now, so the disconnect lines are logged after a failed run too.
    return static_cast<unsigned>(result);
}

int CorhpUpdater::fetch_all_kinds(Date end, CorhpGetter& getter) {
    struct Kind {
        const char* setting;
        Date (*start_date)();
        bool stock;
        char letter;
        const char* name;
    };
    // The table's order is the download order.
    static const Kind kinds[] = {
        {"DownloadUs", &CorhpUpdater::us_start_date, false, 'l', "米国主要株"},
        {"DownloadFutures", &CorhpUpdater::futures_start_date, false, 'e', "商品"},
        {"DownloadStock", &CorhpUpdater::stock_start_date, true, 'h', "東証株式"},
        {"DownloadNikkei", &CorhpUpdater::nikkei_start_date, false, 'm', "日経平均先物"},
    };
    for (const Kind& kind : kinds) {
        if (!DownloadSettings::flag(kind.setting)) continue;
        // Worked out for enabled kinds only, as it reads the library.
        Date start = kind.start_date();
        // fetch_block() advances start, which ends the loop once it reaches today. The count only
        // makes later requests quiet, so "nothing newer" is reported just when it is the first
        // answer.
        for (int i = 0; start.value() < end.value(); ++i) {
            char letter = kind.letter;
            const char* name = kind.name;
            // Read before every block, so a change takes effect within the run.
            if (kind.stock && DownloadSettings::flag("DownloadStockWithOse")) {
                letter = 'g';
                name = "株式";
            }
            int rc = fetch_block(letter, name, start, getter, i != 0);
            if (rc < 0) break;
            if (rc > 0) return rc;
        }
    }
    return ok;
}

int CorhpUpdater::fetch_block(char letter, const char* name, Date& start, CorhpGetter& getter, bool quiet) {
    // This code is positive, so a cancel ends the remaining kinds as well.
    if (is_cancelling()) return cancelled_between_steps;
    std::string url = "http://" + DownloadSettings::host() +
                      "/corsoft/cgi-bin/getstk1.cgi?a=" + DownloadBlock::request_text(start, letter, account_field);
    std::ostringstream asked;
    asked << start << " の次の" << name << "データを要求しました。";
    log_line(asked.str());
    show_progress("Corvaneに接続しています。", 0);

    std::ostringstream sink;
    if (const char* error = getter.get(sink, url.c_str(), nullptr, 0)) return fail(http_failed, error);
    DownloadBlock block(sink.str());

    switch (block.kind()) {
    case DownloadBlock::Kind::nothing_newer:
        if (!quiet) {
            std::ostringstream text;
            text << "Corvaneは " << start << " より新しい" << name << "データをまだ準備していません。";
            log_and_show(text.str());
        }
        return nothing_newer;
    case DownloadBlock::Kind::damaged:
        return fail(damaged, "データが壊れています(9)。時間をおいてお試しください。");
    case DownloadBlock::Kind::block:
        break;
    }
    Date day = block.date();
    // A block that is not after the day asked for would be asked for again and again.
    if (!day || day <= start) return fail(damaged, "データが壊れています(9)。時間をおいてお試しください。");
    // The day moves on before the block is checked further. The failures below return positive
    // codes that end the run, so no later day is requested after a bad block.
    start = day;
    std::ostringstream processing;
    processing << start << " の" << name << "データ " << block.size() << " バイトを処理しています。";
    log_and_show(processing.str());

    if (is_cancelling()) return cancelled_between_steps;
    if (!block.crc_matches()) return fail(crc_mismatch, "データが壊れています(10)。時間をおいてお試しください。");
    if (is_cancelling()) return cancelled_between_steps;
    std::vector<unsigned char> decoded;
    if (!block.decode_huffman(decoded))
        return fail(huffman_failed, "データが壊れています(11)。時間をおいてお試しください。");
    if (is_cancelling()) return cancelled_between_steps;

    bool folder_ready = false;
    const std::string path = work_file_path(&folder_ready);
    int fd = folder_ready ? platform::paths::open_private(path, O_WRONLY | O_CREAT | O_TRUNC) : -1;
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        // A successful fdopen() hands the descriptor to the FILE; after a failed one it must be
        // closed here.
        if (fd >= 0) ::close(fd);
        return fail(cannot_create, "作業用のファイル " + path + " を作れません。");
    }
    // Cleared so that a decoding failure without a system error does not report a stale number.
    errno = 0;
    bool written = DownloadBlock::decode_text(decoded, file);
    // The flush stands first in the condition, so it runs even when decoding failed.
    written = std::fflush(file) == 0 && written;
    int write_error = errno;
    // The file is closed in either case, but a close error counts only if all went well before,
    // which keeps the first error number.
    if (std::fclose(file) != 0 && written) {
        written = false;
        write_error = errno;
    }
    if (!written)
        return fail(cannot_write, "作業用のファイル " + path + " に書き込めません。" + std::to_string(write_error));

    if (is_cancelling()) return cancelled_between_steps;
    std::string text;
    fd = platform::paths::open_private(path, O_RDONLY);
    int read_error = errno;
    if (fd >= 0) {
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        // Taken before close(), which could overwrite it.
        read_error = errno;
        ::close(fd);
        // A read that breaks off midway joins the open failure below, so a partial text is never
        // imported.
        if (n < 0) fd = -1;
    }
    if (fd < 0) return fail(cannot_read, "作業用のファイル " + path + " を読めません。" + std::to_string(read_error));

    std::istringstream input(text);
    // The last argument is true when the day is newer than the library's latest date.
    set_source(&input, start, start > Stock::latest_date());
    // The base class is named because a plain run() would start the whole download again. The
    // import reads from input, which must live until it returns.
    unsigned result = TextUpdater::run();
    // After any other result the work file stays on disk.
    if (result == ok) ::unlink(path.c_str());
    return static_cast<int>(result);
}

} // namespace datamanager
