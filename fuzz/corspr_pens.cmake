# The spread program's chart pen values, read from the settings file.
add_executable(fuzz_chart_pen ${CORVANE_ROOT}/spread/tests/fuzz/fuzz_chart_pen.cpp
    ${CORVANE_ROOT}/spread/engine/chart_pens.cpp)
target_include_directories(fuzz_chart_pen PRIVATE ${CORVANE_ROOT}/spread)
