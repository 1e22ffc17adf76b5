#include <ledra/slide_dictionary.h>

namespace ledra {
namespace {

constexpr int window_size = 4096;                     // N
constexpr int longest = 18;                           // F: the longest match
constexpr int threshold = 2;                          // matches longer than this are coded
constexpr int first_position = window_size - longest; // 4078
constexpr int none = window_size;                     // no node in the match trees

// The binary search trees of the classic LZSS encoder: one tree per first byte, holding the
// strings that start at each window position, ordered by their bytes.
class MatchTrees {
public:
    // The window carries a copy of its first F - 1 bytes after its end so that a string
    // starting near the end can be compared without wrapping.
    unsigned char text[window_size + longest - 1] = {};
    int match_position = 0;
    int match_length = 0;

    MatchTrees() {
        for (int i = window_size + 1; i <= window_size + 256; ++i)
            right_[i] = none;
        for (int i = 0; i < window_size; ++i)
            parent_[i] = none;
    }

    // Inserts the string at r and finds the longest match for it; an equal string already in
    // the tree is replaced by r (the newer one).
    void insert(int r) {
        const unsigned char* key = &text[r];
        int cmp = 1;
        int p = window_size + 1 + key[0];
        right_[r] = left_[r] = none;
        match_length = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right_[p] == none) {
                    right_[p] = static_cast<short>(r);
                    parent_[r] = static_cast<short>(p);
                    return;
                }
                p = right_[p];
            } else {
                if (left_[p] == none) {
                    left_[p] = static_cast<short>(r);
                    parent_[r] = static_cast<short>(p);
                    return;
                }
                p = left_[p];
            }
            int i = 1;
            for (; i < longest; ++i)
                if ((cmp = key[i] - text[p + i]) != 0) break;
            if (i > match_length) {
                match_position = p;
                if ((match_length = i) >= longest) break;
            }
        }
        parent_[r] = parent_[p];
        left_[r] = left_[p];
        right_[r] = right_[p];
        parent_[left_[p]] = static_cast<short>(r);
        parent_[right_[p]] = static_cast<short>(r);
        if (right_[parent_[p]] == p)
            right_[parent_[p]] = static_cast<short>(r);
        else
            left_[parent_[p]] = static_cast<short>(r);
        parent_[p] = none;
    }

    void remove(int p) {
        if (parent_[p] == none) return;
        int q;
        if (right_[p] == none) {
            q = left_[p];
        } else if (left_[p] == none) {
            q = right_[p];
        } else {
            q = left_[p];
            if (right_[q] != none) {
                do {
                    q = right_[q];
                } while (right_[q] != none);
                right_[parent_[q]] = left_[q];
                parent_[left_[q]] = parent_[q];
                left_[q] = left_[p];
                parent_[left_[p]] = static_cast<short>(q);
            }
            right_[q] = right_[p];
            parent_[right_[p]] = static_cast<short>(q);
        }
        parent_[q] = parent_[p];
        if (right_[parent_[p]] == p)
            right_[parent_[p]] = static_cast<short>(q);
        else
            left_[parent_[p]] = static_cast<short>(q);
        parent_[p] = none;
    }

private:
    // Nodes 0..N-1 are window positions, N is "none", N+1..N+256 the roots per first byte
    // (a root only ever has a right child).
    short left_[window_size + 1] = {};
    short right_[window_size + 257] = {};
    short parent_[window_size + 1] = {};
};

class GroupWriter {
public:
    explicit GroupWriter(__BitStream* output) : output_(output) {}

    bool literal(unsigned char byte) {
        buffer_[0] |= mask_;
        buffer_[used_++] = byte;
        return next();
    }

    bool match(int position, int length) {
        buffer_[used_++] = static_cast<unsigned char>(position & 0xFF);
        buffer_[used_++] = static_cast<unsigned char>(((position >> 4) & 0xF0) | (length - (threshold + 1)));
        return next();
    }

    bool finish() { return used_ <= 1 || write(); }

private:
    bool next() {
        mask_ = static_cast<unsigned char>(mask_ << 1);
        return mask_ != 0 || write();
    }

    bool write() {
        for (int i = 0; i < used_; ++i)
            if (bstream_putc(buffer_[i], output_) < 0) return false;
        buffer_[0] = 0;
        used_ = 1;
        mask_ = 1;
        return true;
    }

    __BitStream* output_;
    unsigned char buffer_[1 + 8 * 2] = {};
    int used_ = 1;
    unsigned char mask_ = 1;
};

} // namespace

int slidedic_encode(__BitStream* output, __BitStream* input) {
    MatchTrees trees;
    GroupWriter writer(output);
    int s = 0;
    int r = first_position;
    int length = 0;
    for (int c; length < longest && (c = bstream_getc(input)) >= 0; ++length)
        trees.text[r + length] = static_cast<unsigned char>(c);
    if (length == 0) return 0;
    // The strings ending just before the look-ahead are zero bytes, as in the decoder's window.
    for (int i = 1; i <= longest; ++i)
        trees.insert(r - i);
    trees.insert(r);
    do {
        if (trees.match_length > length) trees.match_length = length;
        if (trees.match_length <= threshold) {
            trees.match_length = 1;
            if (!writer.literal(trees.text[r])) return -1;
        } else if (!writer.match(trees.match_position, trees.match_length)) {
            return -1;
        }
        const int last_match_length = trees.match_length;
        int i = 0;
        for (int c; i < last_match_length && (c = bstream_getc(input)) >= 0; ++i) {
            trees.remove(s);
            trees.text[s] = static_cast<unsigned char>(c);
            if (s < longest - 1) trees.text[s + window_size] = static_cast<unsigned char>(c);
            s = (s + 1) & (window_size - 1);
            r = (r + 1) & (window_size - 1);
            trees.insert(r);
        }
        for (; i < last_match_length; ++i) {
            trees.remove(s);
            s = (s + 1) & (window_size - 1);
            r = (r + 1) & (window_size - 1);
            if (--length) trees.insert(r);
        }
    } while (length > 0);
    return writer.finish() ? 0 : -1;
}

int slidedic_decode(__BitStream* output, __BitStream* input) {
    unsigned char window[window_size] = {};
    int r = first_position;
    unsigned int flags = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            const int c = bstream_getc(input);
            if (c < 0) return 0;
            flags = static_cast<unsigned int>(c) | 0xFF00;
        }
        if (flags & 1) {
            const int c = bstream_getc(input);
            if (c < 0) return 0;
            if (bstream_putc(c, output) < 0) return -1;
            window[r] = static_cast<unsigned char>(c);
            r = (r + 1) & (window_size - 1);
        } else {
            const int b1 = bstream_getc(input);
            const int b2 = b1 < 0 ? -1 : bstream_getc(input);
            if (b2 < 0) return 0;
            const int position = b1 | ((b2 & 0xF0) << 4);
            const int length = (b2 & 0x0F) + threshold + 1;
            for (int k = 0; k < length; ++k) {
                const unsigned char c = window[(position + k) & (window_size - 1)];
                if (bstream_putc(c, output) < 0) return -1;
                window[r] = c;
                r = (r + 1) & (window_size - 1);
            }
        }
    }
}

} // namespace ledra
