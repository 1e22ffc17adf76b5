#pragma once
// Reads the data groups of one page and places every character at its cursor position on a
// screen. Only what matters for reading the page as text is kept: sizes, cursor moves and
// the code sets; every other control is skipped by its length.
#include "code_sets.h"
#include "moji_screen.h"
#include "page_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace oskrin {

class MojiDecoder {
public:
    explicit MojiDecoder(const PageData& page) : page_(page) {}

    // Decodes until the data ends or no further group is found; never fails.
    void run();
    const MojiScreen& screen() const { return screen_; }

private:
    // Finds the next page body or header group from the next block boundary, taking in the
    // size groups on the way; false when the page ends.
    bool enter_next_group();
    void reset_sets();

    void element();
    void decode(std::uint8_t c);
    void control(std::uint8_t c);
    void escape();
    void designate(int graphic_set, std::uint8_t final_byte);
    void extended_control(std::uint8_t c);
    void character(const CodeSet& set, std::uint8_t c);
    void emit(std::uint16_t code, int size);

    void write(std::uint16_t code, int size);
    void keep_row_inside(int height);
    void line_down(int height);
    void line_up(int height);
    void new_line(int height);
    void step_right(int size);
    void step_left(int size);

    std::uint8_t take();
    void skip_through(std::uint8_t byte);

    const PageData& page_;
    MojiScreen screen_;
    std::size_t position_ = 0;
    std::size_t group_end_ = 0;
    int row_ = 0;
    int column_ = 0;
    int top_ = 1;
    int bottom_ = 16;
    int size_ = 2;
    Designations sets_{};
    int left_ = 0;  // set invoked into GL
    int right_ = 2; // set invoked into GR
    int repeat_ = 1;
    std::array<int, 16> downloadable_sizes_{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
};

} // namespace oskrin
