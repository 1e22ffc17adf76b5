# The database's text readers: dates, months and instrument codes.
add_executable(fuzz_date_text ${CORVANE_ROOT}/library/tests/database/fuzz/fuzz_date_text.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${CORVANE_ROOT}/library/database/stock_code.cpp)
target_include_directories(fuzz_date_text PRIVATE ${CORVANE_ROOT}/library/include)
# The reader of the journal a killed writer leaves beside the database.
add_executable(fuzz_table_journal ${CORVANE_ROOT}/library/tests/database/fuzz/fuzz_table_journal.cpp
    ${CORVANE_ROOT}/library/database/table_journal.cpp)
target_include_directories(fuzz_table_journal PRIVATE ${CORVANE_ROOT}/library/include ${CORVANE_ROOT}/library/database)
