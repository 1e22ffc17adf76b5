# The search tool's instrument-list lines (-m files and standard input).
add_executable(fuzz_list_line ${CORVANE_ROOT}/tools/sievescan/fuzz/fuzz_list_line.cpp
    ${CORVANE_ROOT}/tools/sievescan/src/list_line.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${CORVANE_ROOT}/library/database/stock_code.cpp)
target_include_directories(fuzz_list_line PRIVATE ${CORVANE_ROOT}/tools/sievescan/src ${CORVANE_ROOT}/library/include
    ${CORVANE_ROOT}/platform/core/include)
