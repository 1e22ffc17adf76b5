// Checking and decoding any server answer stays inside its buffers: the Huffman stage never
// yields more than its 131072 bytes, and the LZSS stage writes only to its file.
#include "engine/download_block.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    datamanager::DownloadBlock block(std::string(reinterpret_cast<const char*>(data), size));
    if (block.kind() != datamanager::DownloadBlock::Kind::block) return 0;
    block.date();
    block.crc_matches();
    std::vector<unsigned char> decoded;
    if (!block.decode_huffman(decoded)) return 0;
    if (decoded.size() > datamanager::DownloadBlock::max_decoded) __builtin_trap();
    static std::FILE* sink = std::fopen("/dev/null", "wb");
    if (sink) datamanager::DownloadBlock::decode_text(decoded, sink);
    return 0;
}
