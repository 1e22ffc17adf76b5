# The chart pen values of the spread and position-method programs, read from the settings file.
add_executable(fuzz_chart_pen ${CORVANE_ROOT}/spread/tests/fuzz/fuzz_chart_pen.cpp
    ${CORVANE_ROOT}/spread/engine/chart_pens.cpp ${CORVANE_ROOT}/common/chart_pens/chart_pen_values.cpp)
target_include_directories(fuzz_chart_pen PRIVATE ${CORVANE_ROOT}/spread ${CORVANE_ROOT})
