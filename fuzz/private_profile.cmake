# The private-profile (INI) reader and writer of platform/core.
add_executable(fuzz_private_profile ${CORVANE_ROOT}/platform/core/tests/fuzz/fuzz_private_profile.cpp
    ${CORVANE_ROOT}/platform/core/src/private_profile.cpp ${CORVANE_ROOT}/platform/core/src/paths.cpp ${CORVANE_ROOT}/platform/core/src/environment.cpp
    ${CORVANE_ROOT}/platform/core/src/file_io.cpp)
target_include_directories(fuzz_private_profile PRIVATE ${CORVANE_ROOT}/platform/core/include)
