# The download codecs. Each target is built from the library sources it exercises and a harness
# in library/tests/codecs/fuzz/.
set(codecs_source ${CORVANE_ROOT}/library/codecs)
set(codecs_harness ${CORVANE_ROOT}/library/tests/codecs/fuzz)
foreach(name huffman slidedic base64)
    add_executable(fuzz_${name} ${codecs_harness}/fuzz_${name}.cpp)
    target_include_directories(fuzz_${name} PRIVATE ${CORVANE_ROOT}/library/include)
endforeach()
target_sources(fuzz_huffman PRIVATE ${codecs_source}/bit_stream.cpp ${codecs_source}/huffman.cpp)
target_sources(fuzz_slidedic PRIVATE ${codecs_source}/bit_stream.cpp ${codecs_source}/slide_dictionary.cpp)
target_sources(fuzz_base64 PRIVATE ${codecs_source}/bit_stream.cpp ${codecs_source}/base64.cpp)
