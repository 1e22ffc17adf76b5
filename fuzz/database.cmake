# The database's text readers: dates, months and instrument codes.
add_executable(fuzz_date_text ${CORVANE_ROOT}/library/tests/database/fuzz/fuzz_date_text.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${CORVANE_ROOT}/library/database/stock_code.cpp)
target_include_directories(fuzz_date_text PRIVATE ${CORVANE_ROOT}/library/include)
