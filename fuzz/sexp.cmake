# The condition-language interpreter: reader and evaluator over arbitrary program text.
file(GLOB fuzz_sexp_sources CONFIGURE_DEPENDS ${CORVANE_ROOT}/tools/sievescan/sexp/*.cpp)
add_executable(fuzz_sexp ${CORVANE_ROOT}/tools/sievescan/fuzz/fuzz_sexp.cpp ${fuzz_sexp_sources})
target_include_directories(fuzz_sexp PRIVATE ${CORVANE_ROOT}/tools/sievescan)
