# The data manager's parsers of outside input: price text lines and download blocks. Built from
# the engine's parser sources and the library sources they call.
set(dm_root ${CORVANE_ROOT}/datamanager)
set(dm_harness ${dm_root}/tests/fuzz)
set(dm_codecs bit_stream huffman slide_dictionary crc32 base64)
list(TRANSFORM dm_codecs PREPEND ${CORVANE_ROOT}/library/codecs/)
list(TRANSFORM dm_codecs APPEND .cpp)

add_executable(fuzz_download_block ${dm_harness}/fuzz_download_block.cpp ${dm_root}/engine/download_block.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${dm_codecs})

# The instrument reader lives with the Stock handle, whose tables are not needed here: unused
# sections (and what only they refer to) are dropped at link time. lld, because GNU ld keeps
# them alive through the coverage tables.
add_executable(fuzz_price_text ${dm_harness}/fuzz_price_text.cpp ${dm_root}/engine/price_text_reader.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${CORVANE_ROOT}/library/database/stock_code.cpp
    ${CORVANE_ROOT}/library/database/real_p4ve.cpp ${CORVANE_ROOT}/library/database/stock.cpp
    ${CORVANE_ROOT}/library/database/delivery_text.cpp)
target_compile_options(fuzz_price_text PRIVATE -ffunction-sections -fdata-sections)
target_link_options(fuzz_price_text PRIVATE -fuse-ld=lld -Wl,--gc-sections)

foreach(target fuzz_download_block fuzz_price_text)
    target_include_directories(${target} PRIVATE ${dm_root} ${CORVANE_ROOT}/library/include
        ${CORVANE_ROOT}/platform/core/include)
endforeach()
