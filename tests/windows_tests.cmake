# The Windows build's tests, run under Wine by ctest (the toolchain's
# emulator), beside the plain programs above. The check of the loops'
# machine code runs on the build machine: scripts/windows.sh gives it as
# EXPENDTIME_WORKLOADS_CHECK, the Linux build's tst_workloads, which reads
# the PE objects with mingw's objdump.
