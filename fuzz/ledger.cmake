# The position ledger's file: the .lqp header and deal lines.
set(ledger_engine_source ${CORVANE_ROOT}/ledger/engine)
add_executable(fuzz_lqp_file ${ledger_engine_source}/fuzz/fuzz_lqp_file.cpp ${ledger_engine_source}/lqp_format.cpp
    ${CORVANE_ROOT}/library/database/date.cpp)
target_include_directories(fuzz_lqp_file PRIVATE ${CORVANE_ROOT}/library/include ${CORVANE_ROOT}/platform/core/include)
