# Cross-builds the Windows program for i686 with Debian's mingw-w64
# compilers, and runs its tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
