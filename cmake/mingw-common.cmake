# What both Windows targets share, included by their toolchain files.

# ctest runs the Windows programs under Wine; scripts/windows.sh gives it
# a private prefix and display.
find_program(EXPENDTIME_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${EXPENDTIME_WINE})

# Linked statically, so that the program needs only the system's own
# DLLs: no libstdc++, libgcc or winpthread beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The hardening the PE tool chain takes (the stack protector, the C
# library's checked functions, ASLR and DEP; not ELF's RELRO) comes from
# the project's cmake/Hardening.cmake, as for Linux.
