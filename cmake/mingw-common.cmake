# What both Windows targets share, included by their toolchain files once
# they have named the processor.

# Debian's compilers of the POSIX-threads variant, which C++20's library
# needs.
set(triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows programs under Wine, which the project looks for
# only when its tests are built (CMakeLists.txt); scripts/windows.sh gives
# it a private prefix and display.

# Linked statically, so that the program needs only the system's own
# DLLs: no libstdc++, libgcc or winpthread beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The hardening the PE tool chain takes (the stack protector, the C
# library's checked functions, ASLR and DEP; not ELF's RELRO) comes from
# the project's cmake/Hardening.cmake, as for Linux.
