// The library's entry points.
#include "vantrel/vantrel.h"

#include "name_index.h"
#include "page_parser.h"
#include "price_line.h"
#include "price_list.h"
#include "screen_text.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// A zero-terminated copy in a block the caller frees with VantrelFree.
char* block_of(const std::string& text) {
    // The extra byte holds the terminator, so an empty text still gets a block and is never null.
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return block;
}

// Works on locals and fills args only at the end, so an exception on the way leaves the outputs as
// the caller of this function reset them.
void convert(MojiText2StkdatArgs& args, std::size_t length) {
    std::unique_ptr<vantrel::PageParser> parser = vantrel::PageParser::for_station(args.station);
    if (!parser || args.reserved != 0) return;
    const vantrel::NameIndex names(args.name_table ? args.name_table : "");
    vantrel::PriceList prices(names);
    vantrel::PageDate date;
    // The offset moves only when a whole screen remains, so the subtraction cannot wrap below
    // zero. A partial screen at the end is ignored: two screens and one byte give two passes.
    for (std::size_t offset = 0; length - offset >= vantrel::ScreenText::Bytes; offset += vantrel::ScreenText::Bytes) {
        const vantrel::ScreenText screen(args.screens + offset);
        // Parser and date live outside the loop because later screens build on what earlier ones
        // left in them.
        parser->read_date(screen, date);
        parser->read_prices(screen, prices);
    }
    std::string text;
    for (const vantrel::PriceRecord& record : prices.records())
        vantrel::append_price_line(text, record);

    char* lines = block_of(text);
    char* unknown = nullptr;
    if (prices.unknown_count() > 0) {
        try {
            std::string list = prices.unknown_names();
            list.pop_back(); // the last "," ends the list
            unknown = block_of(list);
        } catch (...) {
            // No output points to this block yet, so it would leak if the second one failed.
            std::free(lines);
            throw;
        }
    }
    // Nothing from here on can throw, so the outputs are set together or not at all.
    args.price_lines = lines;
    args.unknown_names = unknown;
    args.unknown_count = prices.unknown_count();
    args.year = date.year;
    args.month = date.month;
    args.day = date.day;
}

} // namespace

extern "C" void MojiText2StkdatN(MojiText2StkdatArgs* args, int length) {
    if (!args) return;
    // Old pointers are overwritten, not freed, so a caller reusing args must free its blocks
    // first.
    args->price_lines = nullptr;
    args->unknown_names = nullptr;
    args->unknown_count = 0;
    args->year = args->month = args->day = 0;
    // A negative length is refused like a missing text.
    if (!args->screens || length < 0) return;
    try {
        convert(*args, static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        // Out of memory: the outputs stay empty, which the caller reads as a failed conversion.
    }
}

extern "C" void MojiText2Stkdat(MojiText2StkdatArgs* args) {
    if (!args) return;
    const std::size_t length = args->screens ? std::strlen(args->screens) : 0;
    // The length parameter is an int, so a longer text is cut at INT_MAX.
    MojiText2StkdatN(args, length > INT_MAX ? INT_MAX : static_cast<int>(length));
}

extern "C" void VantrelFree(char* block) {
    // Null is fine here, as when there were no unknown names.
    std::free(block);
}
