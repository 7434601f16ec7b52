# Helpers shared by every module of the tree.

# Tests run in the cafe's time zone; a test that needs another sets its own.
set(NESTIVA_TEST_ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen")

# nestiva_test(NAME SOURCES... [LIBS libs...] [SERIAL])
# One GoogleTest executable; each TEST becomes its own ctest entry. SERIAL: its entries run
# alone, for tests that run a whole installation (a desk with its screen and VNC server).
function(nestiva_test name)
    cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set(serial "")
    if(ARG_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${NESTIVA_TEST_ENVIRONMENT}" ${serial})
endfunction()
# nestiva_xvfb_test(NAME TEST SOURCES... [LIBS libs...] [OPENBOX]): a test program on a real X
# server, an Xvfb of its own (with the kiosk's openbox when OPENBOX is given), run as the ctest
# entry TEST in its build folder, where the pictures it takes stay.
function(nestiva_xvfb_test name test)
    cmake_parse_arguments(ARG "OPENBOX" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} nestiva_ui_xvfb_main GTest::gtest)
    set(arguments "")
    if(ARG_OPENBOX)
        set(arguments --openbox)
    endif()
    add_test(NAME ${test} COMMAND ${name} ${arguments}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai"
        SKIP_REGULAR_EXPRESSION "^skipped:")
endfunction()

include(NestivaIdl)

# nestiva_deliverable(TARGET...): what scripts/install.sh copies into a program folder (the
# programs, modules and the shared libraries they load). Test and build-only targets stay out.
function(nestiva_deliverable)
    set_property(GLOBAL APPEND PROPERTY NESTIVA_DELIVERABLES ${ARGN})
endfunction()

# nestiva_after_deliverables(TARGET...): targets that install the build into a program folder
# (their tests run scripts/install.sh), built after every deliverable of the whole tree.
function(nestiva_after_deliverables)
    set_property(GLOBAL APPEND PROPERTY NESTIVA_AFTER_DELIVERABLES ${ARGN})
endfunction()

# Writes build/deliverables.txt, one file path a line; called once, at the end of the tree.
function(nestiva_write_deliverables)
    get_property(targets GLOBAL PROPERTY NESTIVA_DELIVERABLES)
    set(content "")
    foreach(target IN LISTS targets)
        string(APPEND content "$<TARGET_FILE:${target}>\n")
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/deliverables.txt CONTENT "${content}")
    get_property(installing GLOBAL PROPERTY NESTIVA_AFTER_DELIVERABLES)
    foreach(target IN LISTS installing)
        add_dependencies(${target} ${targets})
    endforeach()
endfunction()

# nestiva_module(NAME SOURCES... [LIBS libs...]): an in-process component module NAME.so on the
# module frame, loaded only through the registry, and a deliverable of the program folder.
function(nestiva_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} nestiva_com_module)
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON PREFIX "" SUFFIX ".so")
    nestiva_deliverable(${name})
endfunction()
