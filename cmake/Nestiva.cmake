# Helpers shared by every module of the tree.

# Tests run in the cafe's time zone; a test that needs another sets its own.
set(NESTIVA_TEST_ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen")

# nestiva_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable; each TEST becomes its own ctest entry.
function(nestiva_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${NESTIVA_TEST_ENVIRONMENT}")
endfunction()
include(NestivaIdl)
