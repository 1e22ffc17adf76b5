/*
 * Walks the data groups of a page and draws their characters onto the screen. The main loop
 * alternates between finding a body or header group and consuming its elements, where one element
 * is a control with its parameters or a character. Characters go through the set invoked for their
 * half of the byte range, become a code, and are written as a box at the cursor. Sets, size,
 * cursor and repeat count are shared state that controls change for later characters. A new group
 * resets the sets, size and row area, but not the cursor or the sizes of downloadable sets.
 */
#include "moji_decoder.h"

namespace oskrin {
namespace {

constexpr int Middle = 0;
constexpr int Small = 1;
constexpr int Normal = 2;

// Box of a character in screen rows and cells. The code itself fills one cell on the bottom row of
// the box, the first or, for the four-cell widths, the second; the rest stays blank.
struct CharacterSize {
    int height;
    int width;
    bool code_in_second_cell;
};

// Indexed by size_: entries 0-2 are Middle, Small and Normal, and 3-7 are chosen by the parameter
// of control 0x8B.
constexpr CharacterSize sizes[8] = {
    {2, 1, false}, {1, 1, false}, {2, 2, false}, {4, 4, true},
    {2, 4, true},  {4, 2, false}, {1, 1, false}, {1, 1, false},
};

constexpr std::size_t BlockSize = PageData::BlockSize;
constexpr int LastTextCell = MojiScreen::TextCells - 1;

// Size code of a downloadable set's size group; -1 leaves the size unchanged.
int downloadable_size(std::uint8_t code) {
    switch (code) {
    case 'q':
        return Small;
    case 's':
        return Middle;
    case 'v':
        return Normal;
    default:
        return -1;
    }
}

bool is_end_marker(std::uint8_t byte) {
    return byte == 0x03 || byte == 0x04 || byte == 0x17;
}

} // namespace

// The group end is tested only between elements, so an element that starts inside a group may read
// beyond it; the search for the next group then goes on from where that element stopped.
void MojiDecoder::run() {
    while (position_ < page_.size()) {
        if (position_ < group_end_)
            element();
        else if (!enter_next_group())
            return;
    }
}

bool MojiDecoder::enter_next_group() {
    const std::size_t end = page_.size();
    // Rounds up to a block boundary and leaves a position already on one unchanged. With 22-byte
    // blocks, position 50 becomes 66.
    std::size_t start = (position_ + BlockSize - 1) / BlockSize * BlockSize;
    while (start < end) {
        const std::uint8_t type = page_.at(start);
        if (type == 1) { // a block without page text
            start += BlockSize;
            continue;
        }
        if (type != 2) return false;
        const std::uint8_t kind = page_.at(start + 2);
        // The length has 15 bits, as the top bit of its high byte is dropped: 0x81 0x10 means
        // 0x110, or 272 bytes.
        const std::size_t length = (page_.at(start + 3) & 0x7Fu) << 8 | page_.at(start + 4);
        if (kind == 0x20 || kind == 0x24) {
            reset_sets();
            const bool body = kind == 0x20;
            // The header group owns row 0 and the body rows 1-16. A cursor row left outside the
            // new area is moved into it by the next write.
            top_ = body ? 1 : 0;
            bottom_ = body ? 16 : 0;
            size_ = body ? Normal : Small;
            position_ = start + 5 < end ? start + 5 : end;
            group_end_ = start + 5 + length < end ? start + 5 + length : end;
            return true;
        }
        const int size = downloadable_size(page_.at(start + 6));
        if (kind == 0x30) {
            // The set number comes from the data: only sets 0-15 exist.
            const int set = page_.at(start + 7) - 0x40;
            if (size >= 0 && set >= 0 && set < 16) downloadable_sizes_[set] = size;
        } else if (kind == 0x31 && size >= 0) {
            downloadable_sizes_[0] = size;
        }
        // A skipped group must be followed, after its padding, by an end marker that ends on a
        // block boundary; anything else means the page data is not what we can follow.
        std::size_t next = start + 5 + length;
        while (next < end && page_.at(next) == 0)
            ++next;
        if (next >= end || !is_end_marker(page_.at(next)) || (next + 3) % BlockSize != 0) return false;
        start = next + 3;
    }
    return false;
}

// Afterwards low bytes read as kanji from G0 and high bytes as hiragana from G2: 0x30 0x21 gives
// 0x889F, and 0xA2 gives 0x82A0.
void MojiDecoder::reset_sets() {
    macro_designations(0x60, sets_);
    left_ = 0;
    right_ = 2;
}

// At the end of the page the position stays where it is, so a loop waiting for a certain byte must
// test the position itself, as skip_through does.
std::uint8_t MojiDecoder::take() {
    const std::uint8_t byte = page_.at(position_);
    if (position_ < page_.size()) ++position_;
    return byte;
}

void MojiDecoder::skip_through(std::uint8_t byte) {
    while (position_ < page_.size())
        if (take() == byte) return;
}

void MojiDecoder::element() {
    // Single shifts take the next element from G2 or G3; a run of them is followed through
    // without recursion and the invocations are restored as they were before the first.
    const int saved_left = left_;
    const int saved_right = right_;
    bool shifted = false;
    std::uint8_t c = take();
    while (c == 0x19 || c == 0x1D) {
        shifted = true;
        left_ = c == 0x19 ? 2 : 3;
        // A shift as the last byte of the page has nothing to act on; c then still holds the shift
        // and is not decoded.
        if (position_ >= page_.size()) break;
        c = take();
    }
    if (c != 0x19 && c != 0x1D) decode(c);
    if (shifted) {
        left_ = saved_left;
        right_ = saved_right;
    }
}

// 0x20 is a full-width space whichever set is invoked, and it goes through emit, so a pending
// repeat applies to it.
void MojiDecoder::decode(std::uint8_t c) {
    if (c <= 0x1F)
        control(c);
    else if (c >= 0x80 && c <= 0x9F)
        extended_control(c);
    else if (c == 0x20)
        emit(0x8140, size_);
    else
        character(sets_[c < 0x80 ? left_ : right_], c);
}

void MojiDecoder::control(std::uint8_t c) {
    const int height = sizes[size_].height;
    switch (c) {
    case 0x03:
    case 0x04:
    case 0x17:
        // The marker is three bytes long, the same length enter_next_group steps over after a
        // skipped group.
        take();
        take();
        break;
    case 0x08:
        step_left(size_);
        break;
    case 0x09:
        step_right(size_);
        break;
    case 0x0A:
        line_down(height);
        break;
    case 0x0B:
        line_up(height);
        break;
    case 0x0D:
        new_line(height);
        break;
    case 0x0E:
        left_ = 1;
        break;
    case 0x0F:
        left_ = 0;
        break;
    case 0x16: {
        const int steps = take() & 0x3F;
        for (int i = 0; i < steps; ++i)
            step_right(size_);
        break;
    }
    case 0x1B:
        escape();
        break;
    case 0x1C: {
        const int lines = take() & 0x3F;
        const int steps = take() & 0x3F;
        row_ = top_;
        for (int i = 0; i < lines; ++i)
            line_down(height);
        column_ = 0;
        for (int i = 0; i < steps; ++i)
            step_right(size_);
        break;
    }
    default:
        break;
    }
}

void MojiDecoder::escape() {
    const std::uint8_t c = take();
    switch (c) {
    case 0x6E:
        left_ = 2;
        break;
    case 0x6F:
        left_ = 3;
        break;
    case 0x7E:
        right_ = 1;
        break;
    case 0x7D:
        right_ = 2;
        break;
    case 0x7C:
        right_ = 3;
        break;
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B:
        designate(c - 0x28, take());
        break;
    // Without a byte 0x28-0x2B the sequence means G0: 0x24 0x42 puts kanji in G0, while 0x24 0x29
    // 0x42 puts it in G1.
    case 0x24: {
        const std::uint8_t next = take();
        if (next >= 0x28 && next <= 0x2B)
            designate(next - 0x28, take());
        else
            designate(0, next);
        break;
    }
    default:
        break;
    }
}

void MojiDecoder::designate(int graphic_set, std::uint8_t final_byte) {
    if (final_byte == 0x20) {
        // Downloadable sets and the macro set; another byte keeps the designation.
        const std::uint8_t set = take();
        if (set >= 0x40 && set <= 0x4F)
            sets_[graphic_set] = CodeSet{CodeSet::Downloadable, static_cast<std::uint8_t>(set - 0x40)};
        else if (set == 0x70)
            sets_[graphic_set] = CodeSet{CodeSet::Macro};
        return;
    }
    CodeSet set;
    if (set_of_final(final_byte, set)) sets_[graphic_set] = set;
}

void MojiDecoder::extended_control(std::uint8_t c) {
    switch (c) {
    case 0x88:
        size_ = Small;
        break;
    case 0x89:
        size_ = Middle;
        break;
    case 0x8A:
        size_ = Normal;
        break;
    case 0x8B: {
        switch (take()) {
        case 0x60:
            size_ = 3;
            break;
        case 0x45:
            size_ = 4;
            break;
        case 0x44:
            size_ = 5;
            break;
        case 0x41:
            size_ = 6;
            break;
        default:
            size_ = 7;
            break;
        }
        break;
    }
    case 0x90:
        if (take() == 0x20) take();
        break;
    case 0x91:
    case 0x93:
    case 0x94:
    case 0x97:
        take();
        break;
    case 0x92:
        // The first parameter may itself be the terminator; skipping on regardless would swallow
        // text up to the next 0x45.
        if (take() != 0x45) skip_through(0x45);
        break;
    case 0x95: {
        const std::uint8_t kind = take();
        if (kind == 0x40) { // a macro definition runs to the next 0x95 and the byte after it
            skip_through(0x95);
            take();
        } else if (kind == 0x41) {
            take();
        }
        break;
    }
    case 0x98: {
        // 0x45 & 0x3F = 5 makes the next character appear five times. The count waits through
        // controls until emit uses it.
        const int count = take() & 0x3F;
        repeat_ = count == 0 ? 1 : count;
        break;
    }
    case 0x9A:
        if (take() != 0x99) skip_through(0x99);
        break;
    case 0x9D:
        take();
        take();
        break;
    default:
        break;
    }
}

void MojiDecoder::character(const CodeSet& set, std::uint8_t c) {
    switch (set.kind) {
    case CodeSet::Kanji: {
        const std::uint8_t second = take();
        emit(kanji_code(c & 0x7F, second & 0x7F), size_);
        break;
    }
    case CodeSet::Alphanumeric:
        emit(alphanumeric_code(c), size_);
        break;
    case CodeSet::Hiragana:
        emit(hiragana_code(c & 0x7F), size_);
        break;
    case CodeSet::Katakana:
        emit(katakana_code(c & 0x7F), size_);
        break;
    case CodeSet::Macro:
        // `set` refers to an element of sets_, which this call overwrites, so it must not be read
        // afterwards.
        if (macro_designations(c, sets_)) {
            left_ = 0;
            right_ = 2;
        }
        break;
    case CodeSet::Downloadable:
        // Downloaded glyphs cannot be read as text: a black square stands in, in the size the
        // page gave the set.
        if (set.downloadable == 0) take();
        emit(0x81A1, downloadable_sizes_[set.downloadable]);
        break;
    case CodeSet::Unsupported:
        emit(0x81A1, size_);
        break;
    }
}

// Code 0 writes nothing and leaves the repeat count for the next character that has a code.
void MojiDecoder::emit(std::uint16_t code, int size) {
    if (code == 0) return;
    for (int i = 0; i < repeat_; ++i)
        write(code, size);
    repeat_ = 1;
}

void MojiDecoder::write(std::uint16_t code, int size) {
    const CharacterSize& box = sizes[size];
    // The size may have changed since the cursor was placed, so the row is corrected before the
    // box is drawn. In a body with Normal size, row 0 becomes 2, and the box covers rows 1-2.
    keep_row_inside(box.height);
    // Fifteen Normal characters fill cells 0-29 and leave the cursor at 30; the sixteenth needs
    // two cells, so it wraps here.
    if (column_ + box.width > MojiScreen::TextCells) new_line(box.height);
    // The whole box is blanked first, so codes of earlier characters beneath a larger one do not
    // remain.
    for (int row = row_ - box.height + 1; row <= row_; ++row)
        for (int cell = column_; cell < column_ + box.width; ++cell)
            screen_.clear(row, cell);
    screen_.put(row_, column_ + (box.code_in_second_cell ? 1 : 0), code);
    column_ += box.width;
    if (column_ > LastTextCell) new_line(box.height);
}

void MojiDecoder::keep_row_inside(int height) {
    // The cursor row is the bottom of the character box: the whole box must lie in the area.
    if (row_ < top_ + height - 1 || row_ > bottom_) row_ = top_ + height - 1;
}

// Moving below the area returns to its top: in a body with height 2, row 16 becomes 18 and then 2.
void MojiDecoder::line_down(int height) {
    row_ += height;
    keep_row_inside(height);
}

// Moving above the area stops at the top line and does not wrap to the bottom.
void MojiDecoder::line_up(int height) {
    row_ -= height;
    keep_row_inside(height);
}

void MojiDecoder::new_line(int height) {
    column_ = 0;
    line_down(height);
}

void MojiDecoder::step_right(int size) {
    column_ += sizes[size].width;
    if (column_ > LastTextCell) new_line(sizes[size].height);
}

void MojiDecoder::step_left(int size) {
    column_ -= sizes[size].width;
    if (column_ < 0) {
        line_up(sizes[size].height);
        // Leaves just enough room for one box at the right edge: cell 29 for a width of 2.
        column_ = MojiScreen::TextCells - sizes[size].width;
    }
}

} // namespace oskrin
