# Read by cpack before each generator runs. cpack stamps every archive
# member (the .deb's ar members and the files and folders in its tar
# archives, a zip's entries) with SOURCE_DATE_EPOCH when it is set, instead
# of the files' own times and the time of packaging: the date the build
# was configured with. A zip stores its times in local time as well, so
# the local time is UTC's whatever the packager's time zone.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_EXPENDTIME_SOURCE_DATE_EPOCH}")
set(ENV{TZ} UTC0)
