#include <ledra/huffman.h>

namespace ledra {
namespace {

// Leaves are the byte values 0-255, inner nodes 256-510: a full binary tree over 256 leaves
// has at most 255 inner nodes.
constexpr int leaf_count = 256;
constexpr int node_count = 511;

struct Tree {
    short left[node_count];
    short right[node_count];
};

// Reads one subtree in pre-order; its node, or -1.
int read_tree(__BitStream* input, Tree& tree, int& next_inner) {
    const int bit = bstream_getbit(input);
    if (bit < 0) return -1;
    if (bit == 1) return bstream_getbits(8, input);
    if (next_inner >= node_count) return -1;
    const int node = next_inner++;
    const int left = read_tree(input, tree, next_inner);
    if (left < 0) return -1;
    const int right = read_tree(input, tree, next_inner);
    if (right < 0) return -1;
    tree.left[node] = static_cast<short>(left);
    tree.right[node] = static_cast<short>(right);
    return node;
}

class Encoder {
public:
    explicit Encoder(__BitStream* output) : output_(output) {}

    // Builds the tree from the byte frequencies; the root.
    int build(const unsigned long (&counts)[leaf_count]) {
        for (int i = 0; i < leaf_count; ++i)
            freq_[i] = counts[i];
        heap_size_ = 0;
        for (int i = 0; i < leaf_count; ++i)
            if (freq_[i] != 0) heap_[++heap_size_] = static_cast<short>(i);
        if (heap_size_ < 2) return heap_size_ == 1 ? heap_[1] : 0;
        for (int i = heap_size_ / 2; i >= 1; --i)
            down_heap(i);
        int next = leaf_count;
        int node = 0;
        while (heap_size_ > 1) {
            const int first = heap_[1];
            heap_[1] = heap_[heap_size_--];
            down_heap(1);
            const int second = heap_[1];
            node = next++;
            freq_[node] = freq_[first] + freq_[second];
            tree_.left[node] = static_cast<short>(first);
            tree_.right[node] = static_cast<short>(second);
            heap_[1] = static_cast<short>(node);
            down_heap(1);
        }
        return node;
    }

    // Writes the tree in pre-order and notes each leaf's code on the way.
    bool write_tree(int node, int depth) {
        if (node < leaf_count) {
            code_length_[node] = static_cast<short>(depth);
            for (int i = 0; i < depth; ++i)
                codes_[node][i] = path_[i];
            return bstream_putbit(1, output_) >= 0 && bstream_putbits(static_cast<unsigned>(node), 8, output_) >= 0;
        }
        if (bstream_putbit(0, output_) < 0) return false;
        path_[depth] = 0;
        if (!write_tree(tree_.left[node], depth + 1)) return false;
        path_[depth] = 1;
        return write_tree(tree_.right[node], depth + 1);
    }

    bool write_code(int byte) {
        for (int i = 0; i < code_length_[byte]; ++i)
            if (bstream_putbit(codes_[byte][i], output_) < 0) return false;
        return true;
    }

private:
    void down_heap(int i) {
        const int node = heap_[i];
        for (int j; (j = 2 * i) <= heap_size_; i = j) {
            if (j < heap_size_ && freq_[heap_[j]] > freq_[heap_[j + 1]]) ++j;
            if (freq_[node] <= freq_[heap_[j]]) break;
            heap_[i] = heap_[j];
        }
        heap_[i] = static_cast<short>(node);
    }

    __BitStream* output_;
    unsigned long freq_[node_count] = {};
    short heap_[leaf_count + 1] = {};
    int heap_size_ = 0;
    Tree tree_ = {};
    // A code is at most 255 bits long (a tree of 256 leaves in a chain).
    unsigned char codes_[leaf_count][leaf_count - 1] = {};
    short code_length_[leaf_count] = {};
    unsigned char path_[leaf_count] = {};
};

} // namespace

int huffman_encode(__BitStream* output, __BitStream* input) {
    unsigned long counts[leaf_count] = {};
    for (int c; (c = bstream_getc(input)) >= 0;)
        ++counts[c];
    const long length = bstream_tell(input);
    if (length < 0 || bstream_rewind(input) < 0) return -1;
    if (bstream_put_long(length, output) < 0) return -1;
    Encoder encoder(output);
    const int root = encoder.build(counts);
    if (!encoder.write_tree(root, 0)) return -1;
    for (int c; (c = bstream_getc(input)) >= 0;)
        if (!encoder.write_code(c)) return -1;
    return bstream_flushbits(output);
}

int huffman_decode(__BitStream* output, __BitStream* input) {
    const long count = bstream_get_long(input);
    if (count < 0) return -1;
    Tree tree;
    int next_inner = leaf_count;
    const int root = read_tree(input, tree, next_inner);
    if (root < 0) return -1;
    for (long i = 0; i < count; ++i) {
        int node = root;
        while (node >= leaf_count) {
            const int bit = bstream_getbit(input);
            if (bit < 0) return -1;
            node = bit ? tree.right[node] : tree.left[node];
        }
        if (bstream_putc(node, output) < 0) return -1;
    }
    return 0;
}

} // namespace ledra
