# One commit builds the same bytes whatever the build folder, the
# checkout's file times, the time of the build or the time zone.
#
# The one date stamped on what the build and its packages make is
# EXPENDTIME_SOURCE_DATE_EPOCH (seconds since 1970, UTC): SOURCE_DATE_EPOCH
# when the builder gives it (as distributions do), else the date of the
# newest entry in packaging/changelog. Qt's resource compiler stores it as
# each resource's time, and cpack as every packaged file's time (through
# packaging/CPackOptions.cmake, which cpack reads for each generator).

set(changelog ${CMAKE_CURRENT_LIST_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})

# Seconds since 1970 of a Debian changelog trailer's date, in RFC 5322
# form: "Tue, 22 Dec 2026 17:00:00 +0000".
function(changelog_date_epoch trailer result)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "${changelog}: no date in its newest entry's line \"${trailer}\"")
    endif()
    set(day ${CMAKE_MATCH_1})
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month EQUAL -1)
        message(FATAL_ERROR "${changelog}: unknown month ${CMAKE_MATCH_2} in \"${trailer}\"")
    endif()
    math(EXPR month "${month} + 1")
    set(year ${CMAKE_MATCH_3})
    # Days since 1970-01-01 of a date in the Gregorian calendar, counted
    # from a year that begins in March so that February's length comes last.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR shifted_month "${month} + 9")
    else()
        math(EXPR shifted_month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    math(EXPR epoch "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${offset}")
    set(${result} ${epoch} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a count of seconds")
    endif()
    set(EXPENDTIME_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    # The newest entry comes first; its last line carries its date.
    file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
    if(NOT trailer)
        message(FATAL_ERROR "${changelog}: no entry with a \" -- maintainer  date\" line")
    endif()
    changelog_date_epoch("${trailer}" EXPENDTIME_SOURCE_DATE_EPOCH)
endif()
unset(changelog)

# Qt's resource compiler stores each file's modification time unless
# SOURCE_DATE_EPOCH is set; its commands are not ours to change, so every
# custom command of the build runs with it.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EXPENDTIME_SOURCE_DATE_EPOCH}")
set(CPACK_EXPENDTIME_SOURCE_DATE_EPOCH ${EXPENDTIME_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake)

# No build folder or source folder in the objects: debug information,
# __FILE__ and the file names the build ID is computed over name the
# sources as "./" and the generated files as "build/" (the later option
# wins where the build folder lies inside the sources).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

# A Windows program's header carries the time of linking unless told not to.
if(WIN32 AND MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# Folders the install makes get these modes, not ones from the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
