# Each test's kind, as a CTest label, so that one kind can be run alone
# (`ctest -L unit`, `scripts/test.sh -L unit`):
#   unit      plain programs and checks, no window
#   window    real widgets, headless on Qt's offscreen platform
#   process   the program as its own process on a private virtual X display
#   wayland   the program on a headless Wayland compositor
#   package   the Debian package and the program it installs
#   benchmark the benchmarks' own behaviour
#   fuzz      the fuzz targets on their kept inputs

# Labels the tests named with the kind given.
function(expendtime_test_kind kind)
    foreach(test IN LISTS ARGN)
        if(NOT TEST ${test})
            message(FATAL_ERROR "expendtime_test_kind: no test ${test} here")
        endif()
        set_property(TEST ${test} APPEND PROPERTY LABELS ${kind})
    endforeach()
endfunction()

# Tests that may end with status 77 when an outside tool is missing
# (tests/support/tools.sh), which CTest then counts as a skip.
function(expendtime_test_may_skip)
    set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# Fails the configuration for a test of this folder that has no kind, so
# that a new test cannot slip out of every slice.
function(expendtime_check_test_kinds)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_property(labels TEST ${test} PROPERTY LABELS)
        if(NOT labels)
            message(FATAL_ERROR "The test ${test} has no kind: label it with expendtime_test_kind "
                                "(cmake/TestKinds.cmake says which kinds there are)")
        endif()
    endforeach()
endfunction()
