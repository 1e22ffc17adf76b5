# Text to number conversions of the automation layer, built from its own sources and the
# text encodings it uses.
add_executable(fuzz_variant_text ${CORVANE_ROOT}/platform/com/tests/fuzz/fuzz_variant_text.cpp
    ${CORVANE_ROOT}/platform/com/src/variant.cpp ${CORVANE_ROOT}/platform/com/src/bstr.cpp
    ${CORVANE_ROOT}/platform/com/src/safe_array.cpp ${CORVANE_ROOT}/platform/core/src/text_encoding.cpp
    ${CORVANE_ROOT}/platform/core/src/file_io.cpp)
target_include_directories(fuzz_variant_text PRIVATE ${CORVANE_ROOT}/platform/com/include
    ${CORVANE_ROOT}/platform/core/include)
