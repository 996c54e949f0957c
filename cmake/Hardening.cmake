# The hardening a distribution gives its own packages, on by default so
# that a plain `cmake` build gets what the package gets: position-
# independent executables, the stack protector, fortified C library calls
# and, on ELF, full RELRO with immediate binding. These go before the
# flags given in CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS, so that a
# distribution's own flags still apply and win where they differ; a
# _FORTIFY_SOURCE level set already is kept. -DEXPENDTIME_HARDENING=OFF
# leaves the flags as given.
option(EXPENDTIME_HARDENING "Build hardened: PIE, stack protector, _FORTIFY_SOURCE, full RELRO" ON)

if(EXPENDTIME_HARDENING AND NOT MSVC)
    include(CheckPIESupported)
    include(CheckLinkerFlag)
    include(CheckCXXSourceCompiles)

    # MinGW's stack protector lives in a library the driver links with it.
    set(hardening_compile -fstack-protector-strong)
    set(hardening_link -fstack-protector-strong)

    # Code for a position-independent executable, as a compiler that makes
    # them by default compiles it, static libraries included: -fPIE, not
    # the -fPIC of CMAKE_POSITION_INDEPENDENT_CODE, which would reach
    # globals through the GOT in the measured handlers.
    check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
        list(APPEND hardening_compile ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
        list(APPEND hardening_link ${CMAKE_CXX_LINK_OPTIONS_PIE})
    endif()

    # glibc fortifies only optimised code, and warns without optimisation.
    # Checked at every configuration, since the flags may have changed.
    unset(EXPENDTIME_FORTIFY_UNSET CACHE)
    set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS} -O2")
    check_cxx_source_compiles("
        #ifdef _FORTIFY_SOURCE
        #error fortified already
        #endif
        int main() { return 0; }" EXPENDTIME_FORTIFY_UNSET)
    unset(CMAKE_REQUIRED_FLAGS)
    if(EXPENDTIME_FORTIFY_UNSET)
        add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()

    if(WIN32)
        # The PE linker has no RELRO; it takes address-space randomisation
        # and a non-executable stack and heap instead.
        check_linker_flag(CXX "-Wl,--dynamicbase,--nxcompat" EXPENDTIME_LINKER_PE_HARDENING)
        if(EXPENDTIME_LINKER_PE_HARDENING)
            list(APPEND hardening_link -Wl,--dynamicbase,--nxcompat)
        endif()
    else()
        check_linker_flag(CXX "-Wl,-z,relro,-z,now" EXPENDTIME_LINKER_RELRO_NOW)
        if(EXPENDTIME_LINKER_RELRO_NOW)
            list(APPEND hardening_link -Wl,-z,relro,-z,now)
        endif()
    endif()

    list(JOIN hardening_compile " " hardening_compile)
    list(JOIN hardening_link " " hardening_link)
    set(CMAKE_CXX_FLAGS "${hardening_compile} ${CMAKE_CXX_FLAGS}")
    set(CMAKE_EXE_LINKER_FLAGS "${hardening_link} ${CMAKE_EXE_LINKER_FLAGS}")
    set(CMAKE_SHARED_LINKER_FLAGS "${hardening_link} ${CMAKE_SHARED_LINKER_FLAGS}")
endif()
