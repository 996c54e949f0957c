# Cross-builds the Windows program for x86_64 with Debian's mingw-w64
# compilers, and runs its tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
