# The HTTP response parser, built from its library source and a harness in library/tests/net/fuzz/.
add_executable(fuzz_http_response ${CORVANE_ROOT}/library/tests/net/fuzz/fuzz_http_response.cpp
    ${CORVANE_ROOT}/library/net/http_response.cpp)
target_include_directories(fuzz_http_response PRIVATE ${CORVANE_ROOT}/library/include)
