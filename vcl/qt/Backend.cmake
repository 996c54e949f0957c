# The Qt backend's needs, read by the top-level CMakeLists.txt when it is
# the chosen one: what it builds for, the Qt it finds for the whole
# project, and how a program carries its resources. Its library is built
# by this folder's CMakeLists.txt.

if(WIN32)
    message(FATAL_ERROR "EXPENDTIME_BACKEND=qt builds for Linux, not for Windows: its start-up and its watch over the "
                        "window system use POSIX and X calls. For Windows the backend is win32 (the default there).")
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets DBus)
qt_standard_project_setup()

# The window description <file>, carried in whatever links <target> (a
# library made here) as the resource <name>, where FindResource finds it.
function(expendtime_add_description target name file)
    add_library(${target} STATIC)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    qt_add_resources(${target} "${target}" PREFIX "/forms" FILES ${file})
endfunction()

# The program's icon (res/MAINICON.xpm) and the name of its desktop entry
# <desktop_id> (without ".desktop"), carried in whatever links <target> (a
# library made here) where the application looks for them: the desktop
# ties the window to its entry by that name.
function(expendtime_add_program_resources target desktop_id)
    add_library(${target} STATIC)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/res/MAINICON.xpm PROPERTIES QT_RESOURCE_ALIAS MAINICON)
    qt_add_resources(${target} "${target}" PREFIX "/icons" FILES ${PROJECT_SOURCE_DIR}/res/MAINICON.xpm)
    set(id_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_desktop_id)
    file(CONFIGURE OUTPUT ${id_file} CONTENT "${desktop_id}" @ONLY)
    set_source_files_properties(${id_file} PROPERTIES QT_RESOURCE_ALIAS ID)
    qt_add_resources(${target} "${target}_desktop" PREFIX "/desktop" BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${id_file})
endfunction()
