# Shared build helpers of the suite.

# corvane_add_gtest(NAME <name> SOURCES ... [LIBS ...] [DB <fixture> ] [LABELS ...])
# One CTest test per test program. Every test runs through testing/run-isolated.sh,
# which gives it a private settings folder (CORVANE_SETTINGS_DIR), a private
# temporary and runtime folder and, with DB, a private copy of a database:
#   DB empty            -> a fresh empty database (ledra-dbtool mkdb)
#   DB demo             -> the demo database a newcomer gets (`ledra-dbtool demo`), made once
#                          per test run (a CTest fixture step), and copied for each test
#   DB <description>    -> built by `ledra-dbtool build` from that description file, the same way
# STOCKDATAPATH points at the copy (or at a missing file when no DB is given), so
# tests run in parallel without seeing each other. A test labelled "window" gets an X
# server of its own, so its screenshots show only its own windows.
# The program's main (testing/test_main) is given the same world: started by hand, without
# CORVANE_SETTINGS_DIR, it runs itself through run-isolated.sh with these options, making the
# database fixture first when no test run has made it yet.
function(corvane_add_gtest)
    cmake_parse_arguments(T "" "NAME;DB;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE corvane_test_main GTest::gtest GTest::gmock ${T_LIBS})
    set(db_args)
    set(db_fixture)
    set(db_file)
    set(db_make)
    if(T_DB STREQUAL "empty")
        set(db_args --db-empty $<TARGET_FILE:ledra-dbtool>)
    elseif(T_DB)
        # A database made once per test run, each test working on its own copy: the demo database
        # a newcomer gets (`ledra-dbtool demo`), or one built from a description.
        if(T_DB STREQUAL "demo")
            set(db_fixture "db_fixture_demo")
            set(db_file "${CMAKE_BINARY_DIR}/test-databases/demo.dat")
            set(db_make --db-make-demo $<TARGET_FILE:ledra-dbtool>)
        else()
            get_filename_component(desc ${T_DB} ABSOLUTE)
            get_filename_component(desc_name ${T_DB} NAME_WE)
            string(MD5 desc_key "${desc}")
            string(SUBSTRING "${desc_key}" 0 8 desc_key)
            set(db_fixture "db_fixture_${desc_name}_${desc_key}")
            set(db_file "${CMAKE_BINARY_DIR}/test-databases/${desc_name}_${desc_key}.dat")
            set(db_make --db-make $<TARGET_FILE:ledra-dbtool> ${desc})
        endif()
        get_property(db_fixture_made GLOBAL PROPERTY ${db_fixture})
        if(NOT db_fixture_made)
            set_property(GLOBAL PROPERTY ${db_fixture} TRUE)
            add_test(NAME ${db_fixture} COMMAND ${PROJECT_SOURCE_DIR}/testing/run-isolated.sh ${db_make} ${db_file})
            set_tests_properties(${db_fixture} PROPERTIES FIXTURES_SETUP ${db_fixture} TIMEOUT 300)
        endif()
        set(db_args --db-copy ${db_file})
    endif()
    set(display_args)
    if("window" IN_LIST T_LABELS)
        set(display_args --own-display)
    endif()
    set(isolated ${PROJECT_SOURCE_DIR}/testing/run-isolated.sh)
    add_test(NAME ${T_NAME} COMMAND ${isolated} ${display_args} ${db_args} -- $<TARGET_FILE:${T_NAME}>)
    set(environment "CORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin" "CORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    # The same world for the program's main, as C string lists.
    set(world_source ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_world.cpp)
    set(isolation ${isolated} ${display_args} ${db_args})
    set(fixture_make)
    if(db_make)
        set(fixture_make ${isolated} ${db_make} ${db_file})
    endif()
    set(world_lists)
    foreach(list isolation fixture_make environment)
        set(items)
        foreach(item IN LISTS ${list})
            string(APPEND items "\"${item}\", ")
        endforeach()
        string(APPEND world_lists "const char* const ${list}[] = {${items}nullptr};\n")
    endforeach()
    file(GENERATE OUTPUT ${world_source} CONTENT
"// Made by corvane_add_gtest: the world ${T_NAME} runs in.
#include <testing/test_world.h>

namespace {
${world_lists}} // namespace

const testing_support::TestWorld testing_support::test_world{isolation, \"${db_file}\", fixture_make, environment};
")
    target_sources(${T_NAME} PRIVATE ${world_source})
    if(db_fixture)
        set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED ${db_fixture})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
        ENVIRONMENT "${environment}")
endfunction()

# corvane_add_benchmark(NAME <name> SOURCES ... [LIBS ...])
function(corvane_add_benchmark)
    if(NOT CORVANE_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_LIBS})
endfunction()

# corvane_embed_version(<target> [VERSION a.b.c.d])
# Embeds a four-part file version (default: the project's version) into a program or library,
# in its own ELF section ".corvane_version": 8 bytes "CORVVER\0", then the four parts as
# 16-bit little-endian numbers, most significant first. The launcher's version dialog reads it
# from the file without running it.
function(corvane_embed_version target)
    cmake_parse_arguments(V "" "VERSION" "" ${ARGN})
    if(NOT V_VERSION)
        set(V_VERSION ${PROJECT_VERSION})
    endif()
    string(REPLACE "." ";" parts "${V_VERSION}")
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    set(bytes "")
    foreach(i RANGE 3)
        list(GET parts ${i} part)
        math(EXPR low "${part} % 256")
        math(EXPR high "(${part} / 256) % 256")
        string(APPEND bytes ", ${low}, ${high}")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_file_version.c)
    file(CONFIGURE OUTPUT ${file} CONTENT
        "/* File version ${V_VERSION} of ${target}, read from the file by the launcher. */
__attribute__((section(\".corvane_version\"), used, retain, aligned(1)))
static const unsigned char corvane_file_version[16] = {'C', 'O', 'R', 'V', 'V', 'E', 'R', 0${bytes}};
")
    target_sources(${target} PRIVATE ${file})
endfunction()

# corvane_leave_out_tests(<folder>)
# Takes out of the default build every target below the folder that only tests need: test
# programs (they link GoogleTest) and whatever the test folders define (testing/, bench/ and
# every tests/ or fuzz/ folder). A target that a program, tool or module needs is still built
# for it.
function(corvane_leave_out_tests folder)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
    set(test_folder FALSE)
    if(relative MATCHES "^(testing|bench)(/|$)" OR relative MATCHES "(^|/)(tests|fuzz)(/|$)")
        set(test_folder TRUE)
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(test_folder OR "GTest::gtest" IN_LIST libraries)
            set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        corvane_leave_out_tests(${subfolder})
    endforeach()
endfunction()
