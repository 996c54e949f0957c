# The layout of a window description, for code that builds the same window
# without the form layer (the benchmark's bare window): a header holding
# the form's size and each control's class, caption and place, written
# from the description at configuration, and again whenever it changes.
#
#   expendtime_form_layout(<description> <header>)
#
# The header defines FormLayout::Width, FormLayout::Height and
# FormLayout::Controls, an array of {Class, Name, Caption, Left, Top,
# Width, Height} in the order of the description.
function(expendtime_form_layout description header)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description})
    file(STRINGS ${description} lines)
    set(depth 0)
    set(controls "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line MATCHES "^object ([A-Za-z0-9_]+): ([A-Za-z0-9_]+)$")
            math(EXPR depth "${depth} + 1")
            # The form's own size comes before its first control.
            if(depth EQUAL 2 AND NOT DEFINED form_width)
                set(form_width ${Width})
                set(form_height ${Height})
            endif()
            set(name ${CMAKE_MATCH_1})
            set(class ${CMAKE_MATCH_2})
            foreach(property Left Top Width Height Caption)
                set(${property} "")
            endforeach()
        elseif(line STREQUAL "end")
            if(depth GREATER 1)
                foreach(property Left Top Width Height)
                    if(${property} STREQUAL "")
                        message(FATAL_ERROR "${description}: ${name} has no ${property}")
                    endif()
                endforeach()
                string(APPEND controls
                       "    {\"${class}\", \"${name}\", \"${Caption}\", ${Left}, ${Top}, ${Width}, ${Height}},\n")
            endif()
            math(EXPR depth "${depth} - 1")
        elseif(line MATCHES "^(Left|Top|Width|Height) = (-?[0-9]+)$")
            set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
        elseif(line MATCHES "^Caption = '(.*)'$")
            # Pascal's doubled quote, then what C needs escaped.
            string(REPLACE "''" "'" caption "${CMAKE_MATCH_1}")
            string(REPLACE "\\" "\\\\" caption "${caption}")
            string(REPLACE "\"" "\\\"" caption "${caption}")
            set(Caption "${caption}")
        endif()
    endforeach()
    if(NOT form_width OR NOT form_height OR controls STREQUAL "")
        message(FATAL_ERROR "${description}: no form with a size and controls")
    endif()
    set(text "// Written by CMake from ${description}: do not edit.\n#pragma once\n\nnamespace FormLayout {\n\n")
    string(APPEND text "struct Control {\n    const char* Class;\n    const char* Name;\n    const char* Caption;\n")
    string(APPEND text "    int Left, Top, Width, Height;\n};\n\n")
    string(APPEND text "inline constexpr int Width = ${form_width};\ninline constexpr int Height = ${form_height};\n")
    string(APPEND text "inline constexpr Control Controls[] = {\n${controls}};\n\n}  // namespace FormLayout\n")
    file(CONFIGURE OUTPUT ${header} CONTENT "${text}" @ONLY)
endfunction()
