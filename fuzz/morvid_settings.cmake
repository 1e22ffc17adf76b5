# The stored forms of the position-method settings: step-record values and settings-file entries.
add_executable(fuzz_morvid_settings ${CORVANE_ROOT}/morvid/core/data/fuzz/fuzz_morvid_settings.cpp
    ${CORVANE_ROOT}/morvid/core/data/profile_values.cpp ${CORVANE_ROOT}/morvid/core/engine/pkizami.cpp
    ${CORVANE_ROOT}/morvid/core/engine/tick_code.cpp ${CORVANE_ROOT}/platform/core/src/private_profile.cpp
    ${CORVANE_ROOT}/platform/core/src/paths.cpp ${CORVANE_ROOT}/platform/core/src/environment.cpp ${CORVANE_ROOT}/platform/core/src/file_io.cpp)
target_include_directories(fuzz_morvid_settings PRIVATE ${CORVANE_ROOT}/morvid ${CORVANE_ROOT}/platform/core/include)
