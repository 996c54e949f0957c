# What both Windows targets share, included by their toolchain files.

# ctest runs the Windows programs under Wine; scripts/windows.sh gives it
# a private prefix and display.
find_program(EXPENDTIME_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${EXPENDTIME_WINE})

# Linked statically, so that the program needs only the system's own
# DLLs: no libstdc++, libgcc or winpthread beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The hardening the PE tool chain takes: the stack protector and the C
# library's checked functions. Debian's -z relro and -z now are ELF's and
# refused by the PE linker; ASLR and DEP are on by default in the PE
# images binutils makes.
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
