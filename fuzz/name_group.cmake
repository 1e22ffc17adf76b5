# The charting program's name-group text: the .lqn reader and the pasted-row reader, with every
# code taken as known and the library's option delivery rule stood in.
set(chart_search_source ${CORVANE_ROOT}/chart/search)
add_executable(fuzz_name_group_file ${chart_search_source}/fuzz/fuzz_name_group_file.cpp
    ${chart_search_source}/name_group_entry.cpp ${chart_search_source}/name_group_file.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${CORVANE_ROOT}/library/database/stock_code.cpp)
target_include_directories(fuzz_name_group_file PRIVATE ${CORVANE_ROOT}/chart ${CORVANE_ROOT}/library/include
    ${CORVANE_ROOT}/platform/core/include)
