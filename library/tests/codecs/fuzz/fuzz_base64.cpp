// Base64 decoding of any text stays inside its buffers; encoding then decoding gives the
// bytes back.
#include <ledra/base64.h>
#include <ledra/bit_stream.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> input(data, data + size);
    // Four characters give at most three bytes; the extra byte covers the rounding and keeps the
    // block from being empty.
    std::vector<unsigned char> output(size * 3 / 4 + 1);
    ledra::__BitStream in, out;
    ledra::bstream_init_by_mem(&in, input.data(), input.size());
    ledra::bstream_init_by_mem(&out, output.data(), output.size());
    // Arbitrary text may be refused, so the status is ignored: this call only exercises the memory
    // accesses.
    ledra::untextize(&out, &in);

    // Room for whole groups of four: four bytes get eight characters, though without padding they
    // use six.
    std::vector<unsigned char> text((size + 2) / 3 * 4);
    ledra::bstream_init_by_mem(&in, input.data(), input.size());
    ledra::bstream_init_by_mem(&out, text.data(), text.size());
    if (ledra::textize(&out, &in) != 0) std::abort();
    text.resize(static_cast<std::size_t>(ledra::bstream_tell(&out)));
    // With exactly size bytes of room, a surplus decoded byte fails as well.
    std::vector<unsigned char> decoded(size);
    ledra::bstream_init_by_mem(&in, text.data(), text.size());
    ledra::bstream_init_by_mem(&out, decoded.data(), decoded.size());
    if (ledra::untextize(&out, &in) != 0 || decoded != input) std::abort();
    return 0;
}
