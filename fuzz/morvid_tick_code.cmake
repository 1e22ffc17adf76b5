# Tick-code texts of the position-method programs (step values and futures ticks).
add_executable(fuzz_tick_code ${CORVANE_ROOT}/morvid/core/fuzz/fuzz_tick_code.cpp
                              ${CORVANE_ROOT}/morvid/core/engine/tick_code.cpp)
target_include_directories(fuzz_tick_code PRIVATE ${CORVANE_ROOT}/morvid)
