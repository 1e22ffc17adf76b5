# The teletext decoders: tuner page data to screens, and screens to price lines. Each target is
# built from its library's sources and a harness in the library's tests/fuzz/.
set(oskrin_dir ${CORVANE_ROOT}/teletext/oskrin)
set(vantrel_dir ${CORVANE_ROOT}/teletext/vantrel)
add_executable(fuzz_moji_to_text ${oskrin_dir}/tests/fuzz/fuzz_moji_to_text.cpp
    ${oskrin_dir}/oskrin_exports.cpp ${oskrin_dir}/moji_decoder.cpp ${oskrin_dir}/moji_screen.cpp
    ${oskrin_dir}/page_data.cpp ${oskrin_dir}/code_sets.cpp)
target_include_directories(fuzz_moji_to_text PRIVATE ${oskrin_dir}/include)
add_executable(fuzz_moji_text2stkdat ${vantrel_dir}/tests/fuzz/fuzz_moji_text2stkdat.cpp
    ${vantrel_dir}/vantrel_exports.cpp ${vantrel_dir}/name_index.cpp ${vantrel_dir}/screen_text.cpp
    ${vantrel_dir}/price_list.cpp ${vantrel_dir}/page_parser.cpp ${vantrel_dir}/station0_parser.cpp
    ${vantrel_dir}/station1_parser.cpp ${vantrel_dir}/price_line.cpp)
target_include_directories(fuzz_moji_text2stkdat PRIVATE ${vantrel_dir}/include ${oskrin_dir}/include)
