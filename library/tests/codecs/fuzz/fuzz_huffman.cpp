// Huffman decoding of any input stays inside its buffers; encoding then decoding gives the
// input back.
#include <ledra/bit_stream.h>
#include <ledra/huffman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> input(data, data + size);
    // The count in the input can claim far more than these 64 KB, so the decoder also meets a full
    // output block.
    std::vector<unsigned char> output(1 << 16);
    ledra::__BitStream in, out;
    ledra::bstream_init_by_mem(&in, input.data(), input.size());
    ledra::bstream_init_by_mem(&out, output.data(), output.size());
    ledra::huffman_decode(&out, &in);

    // The codes never outgrow the input, and 1024 bytes are ample for the count and tree.
    std::vector<unsigned char> encoded(size + 1024);
    ledra::bstream_init_by_mem(&in, input.data(), input.size());
    ledra::bstream_init_by_mem(&out, encoded.data(), encoded.size());
    // Only a negative status means failure here, unlike the decoder's below, which must be 0.
    if (ledra::huffman_encode(&out, &in) < 0) std::abort();
    encoded.resize(static_cast<std::size_t>(ledra::bstream_tell(&out)));
    std::vector<unsigned char> decoded(size);
    ledra::bstream_init_by_mem(&in, encoded.data(), encoded.size());
    ledra::bstream_init_by_mem(&out, decoded.data(), decoded.size());
    if (ledra::huffman_decode(&out, &in) != 0 || decoded != input) std::abort();
    return 0;
}
