# The window under sets of fonts the tests make for themselves, so that
# the verdict does not hang on the fonts of the machine it runs on: each
# set is a fontconfig configuration of its own, with what the window is
# expected to be drawn in. The fonts come from the tests' packages
# (scripts/packages/tests.list).
set(font_sets_dir ${CMAKE_CURRENT_BINARY_DIR}/font_sets)
set(system_fonts /usr/share/fonts)

# The machine's own configuration, less the fonts whose file names match
# the patterns given.
function(font_set_without name)
    set(rejected "")
    foreach(pattern ${ARGN})
        string(APPEND rejected "      <glob>${pattern}</glob>\n")
    endforeach()
    file(WRITE ${font_sets_dir}/${name}.conf
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
${rejected}    </rejectfont>
  </selectfont>
</fontconfig>
")
endfunction()

# Only the fonts in the folders given, and none of the machine's rules.
function(font_set_only name)
    set(folders "")
    foreach(folder ${ARGN})
        string(APPEND folders "  <dir>${system_fonts}/${folder}</dir>\n")
    endforeach()
    file(WRITE ${font_sets_dir}/${name}.conf
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
${folders}  <cachedir>${font_sets_dir}/cache</cachedir>
</fontconfig>
")
endfunction()

set(postscript_clones ${system_fonts}/type1/* ${system_fonts}/X11/Type1/* */urw-base35/* */gsfonts/*)
font_set_without(without_postscript_clones ${postscript_clones})
font_set_without(without_postscript_clones_or_dejavu ${postscript_clones} */dejavu/*)
font_set_only(only_liberation truetype/liberation truetype/liberation2)
font_set_only(only_dejavu truetype/dejavu)
font_set_only(only_monospace truetype/noto)

# Name, then what the window is drawn in: a family, or MONOSPACE where no
# other face is installed.
set(font_set_faces
    without_postscript_clones "Liberation Sans"
    without_postscript_clones_or_dejavu "Liberation Sans"
    only_liberation "Liberation Sans"
    only_dejavu "DejaVu Sans"
    only_monospace MONOSPACE)
while(font_set_faces)
    list(POP_FRONT font_set_faces name face)
    set(expected "EXPENDTIME_TEST_FACE=${face}")
    if(face STREQUAL "MONOSPACE")
        set(expected "EXPENDTIME_TEST_ONLY_MONOSPACE=1")
    endif()
    add_test(NAME tst_mainwindow_fonts_${name} COMMAND tst_mainwindow)
    set_tests_properties(tst_mainwindow_fonts_${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${font_sets_dir}/${name}.conf;${expected}")
    list(APPEND font_set_tests tst_mainwindow_fonts_${name})
endwhile()

# A large font the user forces on every label and button, with a style
# sheet of Qt's, over the machine's fonts.
file(WRITE ${font_sets_dir}/large.qss "QLabel, QPushButton { font-size: 20px; }\n")
add_test(NAME tst_mainwindow_fonts_large COMMAND tst_mainwindow -stylesheet ${font_sets_dir}/large.qss)
set_tests_properties(tst_mainwindow_fonts_large PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;EXPENDTIME_TEST_FORCED_FONT=1")
list(APPEND font_set_tests tst_mainwindow_fonts_large)
