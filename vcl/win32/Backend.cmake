# The Win32 backend's needs, read by the top-level CMakeLists.txt when it
# is the chosen one: what it builds for, the resource compiler, and how a
# program carries its resources. Its library is built by this folder's
# CMakeLists.txt.

if(NOT WIN32)
    message(FATAL_ERROR "EXPENDTIME_BACKEND=win32 builds only for Windows. From Linux, cross-build with one of "
                        "the tool chain files: -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake (or "
                        "cmake/mingw-i686.cmake), as scripts/windows.sh does.")
endif()

# Resources are compiled by windres.
enable_language(RC)

# The window description <file>, carried in whatever links <target> (an
# object library made here, which the linker keeps although no code refers
# to it) as the RCDATA resource <name>, where FindResource finds it.
function(expendtime_add_description target name file)
    cmake_path(ABSOLUTE_PATH file OUTPUT_VARIABLE description)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    file(CONFIGURE OUTPUT ${script} CONTENT "${name} RCDATA \"@description@\"\n" @ONLY)
    add_library(${target} OBJECT ${script})
    set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${description})
endfunction()

# What every Windows build of the program carries (res/application.rc.in):
# its icon, its version and its manifest, in an object library <target>.
# The desktop entry's name is the Linux desktop's; Windows has none.
function(expendtime_add_program_resources target desktop_id)
    set(EXPENDTIME_ICON ${PROJECT_SOURCE_DIR}/res/MAINICON.ico)
    set(EXPENDTIME_MANIFEST ${PROJECT_SOURCE_DIR}/res/expendtime.manifest)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/res/application.rc.in ${script} @ONLY)
    add_library(${target} OBJECT ${script})
    set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${EXPENDTIME_ICON} ${EXPENDTIME_MANIFEST})
endfunction()
