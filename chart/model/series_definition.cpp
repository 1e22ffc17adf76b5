/*
 * Saves and loads the fixed part of a series definition field by field, so the file layout does
 * not depend on how the compiler lays out the classes. Reader and writer must go through the same
 * fields and gaps in the same order. The texts progId and title are not touched by either.
 */
#include "model/series_definition.h"

#include <cstring>

namespace chart {

namespace {

void write_instrument(Archive& ar, const SeriesInstrument& in) {
    ar.write_bytes(in.code.c_str(), sizeof in.code);
    ar.write_int8(in.kind);
    ar.write_uint8(in.market);
    ar.write_zeros(2); // reserved
    ar.write_uint16(in.delivery.value());
    ar.write_zeros(2); // padding
    ar.write_float(in.strike);
}

void read_instrument(Archive& ar, SeriesInstrument& in) {
    char code[sizeof in.code];
    ar.read_bytes(code, sizeof code);
    std::memcpy(static_cast<void*>(&in.code), code, sizeof code);
    in.kind = ar.read_int8();
    in.market = ar.read_uint8();
    ar.skip(2);
    in.delivery = ledra::Date::from_value(ar.read_uint16());
    ar.skip(2);
    in.strike = ar.read_float();
}

} // namespace

void SeriesInstrument::clear() {
    // Zeroing the whole code, not just its first character, also clears the padding bytes that
    // write_instrument stores.
    std::memset(static_cast<void*>(&code), 0, sizeof code);
    kind = KindSpot;
    market = 0;
    delivery = ledra::Date();
    strike = 0;
}

void SeriesDefinition::Reset() {
    // The texts go too: a definition reused for a new series must not keep an old title.
    *this = SeriesDefinition();
}

void SeriesDefinition::write_record(Archive& ar) const {
    // The sizes add up to RecordSize: 4 + 2 * 20 + 4 + 3 * 8 + 4 + 4 + 6 * 4 = 104.
    ar.write_int32(0); // the leading field is written as 0
    write_instrument(ar, instrument);
    write_instrument(ar, second);
    ar.write_zeros(4);
    ar.write_double(p1);
    ar.write_double(p2);
    ar.write_double(p3);
    ar.write_int32(id);
    ar.write_uint8(visible ? 1 : 0);
    ar.write_zeros(3);
    ar.write_int32(screen_pen_style);
    ar.write_int32(screen_pen_width);
    ar.write_uint32(screen_color);
    ar.write_int32(print_pen_style);
    ar.write_int32(print_pen_width);
    ar.write_uint32(print_color);
}

void SeriesDefinition::read_record(Archive& ar) {
    // Kept as the file holds it, though write_record puts 0 here, so a nonzero value does not
    // survive saving.
    leading = ar.read_int32();
    read_instrument(ar, instrument);
    read_instrument(ar, second);
    ar.skip(4);
    p1 = ar.read_double();
    p2 = ar.read_double();
    p3 = ar.read_double();
    id = ar.read_int32();
    visible = ar.read_uint8() != 0;
    ar.skip(3);
    screen_pen_style = ar.read_int32();
    screen_pen_width = ar.read_int32();
    screen_color = ar.read_uint32();
    print_pen_style = ar.read_int32();
    print_pen_width = ar.read_int32();
    print_color = ar.read_uint32();
}

} // namespace chart
