# Read by cpack before each generator runs. cpack stamps every archive
# member (the .deb's ar members, the files and folders in its tar archives)
# with SOURCE_DATE_EPOCH when it is set, instead of the files' own times
# and the time of packaging: the date the build was configured with.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_EXPENDTIME_SOURCE_DATE_EPOCH}")
