// Throughput of the download codecs on a block of price-like text.
#include <ledra/bit_stream.h>
#include <ledra/crc32.h>
#include <ledra/huffman.h>
#include <ledra/slide_dictionary.h>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Codec = int (*)(ledra::__BitStream*, ledra::__BitStream*);

// Lines of daily prices: repetitive enough to compress as real download blocks do.
Bytes price_lines(std::size_t size) {
    // The standard fixes this generator's sequence for a given seed, and the plain remainders
    // below keep it so, where a library's distribution could differ. Every run thus codes the same
    // text.
    std::mt19937 generator(11);
    std::string text;
    int price = 1500;
    for (int day = 0; text.size() < size; ++day) {
        // A step from -10 to 10.
        price += static_cast<int>(generator() % 21) - 10;
        // The date is only a counter, so day 31 gives 20240132; the codecs see nothing but bytes.
        text += "1301," + std::to_string(20240101 + day) + "," + std::to_string(price) + "," +
                std::to_string(price + 12) + "," + std::to_string(price - 7) + "," + std::to_string(price + 3) + "," +
                std::to_string(10000 + generator() % 5000) + "\r\n";
    }
    // The loop stops at or past size, so the last line may be cut short.
    return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
}

// Runs one codec from memory to memory. The capacity must hold the whole result, which is then cut
// to the output stream's final position. The copied input and the new buffer are part of the time
// when run calls this.
Bytes apply(Codec codec, Bytes input, std::size_t capacity) {
    Bytes output(capacity);
    ledra::__BitStream in, out;
    ledra::bstream_init_by_mem(&in, input.data(), input.size());
    ledra::bstream_init_by_mem(&out, output.data(), output.size());
    codec(&out, &in);
    output.resize(static_cast<std::size_t>(ledra::bstream_tell(&out)));
    return output;
}

// counted is the uncompressed size in both directions, so encoding and decoding speeds can be
// compared although a decoder's input is shorter.
void run(benchmark::State& state, Codec codec, const Bytes& input, std::size_t capacity, std::size_t counted) {
    for (auto _ : state)
        benchmark::DoNotOptimize(apply(codec, input, capacity));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * counted));
}

const std::size_t block = 300 * 1024;

void BM_SlideDictionaryEncode(benchmark::State& state) {
    const Bytes data = price_lines(block);
    // Twice the block leaves room for output longer than its input.
    run(state, ledra::slidedic_encode, data, block * 2, block);
}

void BM_SlideDictionaryDecode(benchmark::State& state) {
    const Bytes data = price_lines(block);
    // Packed once, untimed; decoding then needs exactly one block of room.
    const Bytes packed = apply(ledra::slidedic_encode, data, block * 2);
    run(state, ledra::slidedic_decode, packed, block, block);
}

void BM_HuffmanEncode(benchmark::State& state) {
    const Bytes data = price_lines(block);
    run(state, ledra::huffman_encode, data, block * 2, block);
}

void BM_HuffmanDecode(benchmark::State& state) {
    const Bytes data = price_lines(block);
    const Bytes coded = apply(ledra::huffman_encode, data, block * 2);
    run(state, ledra::huffman_decode, coded, block, block);
}

void BM_Crc32(benchmark::State& state) {
    Bytes data = price_lines(block);
    for (auto _ : state) {
        ledra::__BitStream in;
        // Reading moves the stream on, so each iteration starts a new one over the same bytes.
        ledra::bstream_init_by_mem(&in, data.data(), data.size());
        benchmark::DoNotOptimize(ledra::crc32_bigendian(&in));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block));
}

} // namespace

BENCHMARK(BM_SlideDictionaryEncode);
BENCHMARK(BM_SlideDictionaryDecode);
BENCHMARK(BM_HuffmanEncode);
BENCHMARK(BM_HuffmanDecode);
BENCHMARK(BM_Crc32);
BENCHMARK_MAIN();
