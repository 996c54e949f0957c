# The Windows build's tests, run under Wine by ctest (the toolchain's
# emulator), beside the plain programs above. The check of the loops'
# machine code runs on the build machine: scripts/windows.sh gives it as
# EXPENDTIME_WORKLOADS_CHECK, the Linux build's tst_workloads, which reads
# the PE objects with mingw's objdump.

set(EXPENDTIME_WORKLOADS_CHECK "" CACHE FILEPATH "The Linux build's tst_workloads, which checks the loops' machine code")
if(EXPENDTIME_WORKLOADS_CHECK)
    set(handler_objects
        "O2=$<TARGET_OBJECTS:handlers_O2>|O3=$<TARGET_OBJECTS:handlers_O3>|hardened=$<TARGET_OBJECTS:handlers_hardened>")
    if(TARGET expendtime)
        string(APPEND handler_objects "|program=$<TARGET_FILE:expendtime>")
    endif()
    string(REGEX REPLACE "g\\+\\+(-posix)?$" "objdump" target_objdump "${CMAKE_CXX_COMPILER}")
    add_test(NAME tst_workloads COMMAND ${EXPENDTIME_WORKLOADS_CHECK})
    set_tests_properties(tst_workloads PROPERTIES ENVIRONMENT
        "HANDLER_OBJECTS=${handler_objects};FAULTY_OBJECT=$<TARGET_OBJECTS:faulty_workloads>;OBJDUMP=${target_objdump}")
endif()

# The program built without its window description, to see it fail to
# start, and the window driven from outside by a Win32 probe.
add_executable(expendtime_without_description WIN32 ${PROJECT_SOURCE_DIR}/src/expendtime.cpp)
target_link_libraries(expendtime_without_description PRIVATE expendtime_units expendtime_icon expendtime_warnings)
add_subdirectory(win32)

# The build's choice of backend, refused at configuration where the target
# cannot build it, and this tool chain configuring without Wine when no
# tests are built: on the build machine, not under Wine.
add_test(NAME tst_configure COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tst_configure.sh ${PROJECT_SOURCE_DIR} windows
                                    ${CMAKE_TOOLCHAIN_FILE})
set_tests_properties(tst_configure PROPERTIES TIMEOUT 120)
