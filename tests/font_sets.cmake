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

# A set of its own: the fonts in the system's folders given (FOLDERS);
# with RULES, the system's rules too (its aliases and the kinds of the
# families it knows), and the rules given as XML (XML); FACES, pairs of a
# system font file and the family it is given here, as if it had been
# made under that name; TRUNCATED, pairs of a system font file and the
# name its first 30% is written under, as a download cut short leaves it.
function(font_set name)
    cmake_parse_arguments(PARSE_ARGV 1 set "RULES" "XML" "FOLDERS;FACES;TRUNCATED")
    set(folder ${font_sets_dir}/${name})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    set(body "")
    foreach(system_folder ${set_FOLDERS})
        string(APPEND body "  <dir>${system_fonts}/${system_folder}</dir>\n")
    endforeach()
    if(set_FACES OR set_TRUNCATED)
        string(APPEND body "  <dir>${folder}</dir>\n")
    endif()
    set(index 0)
    while(set_FACES)
        list(POP_FRONT set_FACES source family)
        get_filename_component(extension ${source} LAST_EXT)
        set(link ${folder}/face${index}${extension})
        file(CREATE_LINK ${system_fonts}/${source} ${link} SYMBOLIC)
        string(APPEND body "  <match target=\"scan\"><test name=\"file\"><string>${link}</string></test>"
                           "<edit name=\"family\" mode=\"assign_replace\"><string>${family}</string></edit></match>\n")
        math(EXPR index "${index} + 1")
    endwhile()
    # Before the system's rules, as a user's own are read before those
    # that expand the generic families.
    string(APPEND body "${set_XML}")
    if(set_RULES)
        string(APPEND body "  <include ignore_missing=\"no\">/etc/fonts/conf.d</include>\n")
    endif()
    # A machine without the tests' fonts still configures (the program
    # alone is built so): the set then lacks the face, as its links then
    # lead nowhere.
    while(set_TRUNCATED)
        list(POP_FRONT set_TRUNCATED source truncated)
        if(EXISTS ${system_fonts}/${source})
            file(SIZE ${system_fonts}/${source} size)
            math(EXPR size "${size} * 3 / 10")
            execute_process(COMMAND head -c ${size} ${system_fonts}/${source} OUTPUT_FILE ${folder}/${truncated})
        endif()
    endwhile()
    file(WRITE ${font_sets_dir}/${name}.conf
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
${body}  <cachedir>${font_sets_dir}/cache</cachedir>
</fontconfig>
")
endfunction()

set(postscript_clones ${system_fonts}/type1/* ${system_fonts}/X11/Type1/* */urw-base35/* */gsfonts/*)
font_set_without(without_postscript_clones ${postscript_clones})
font_set_without(without_postscript_clones_or_dejavu ${postscript_clones} */dejavu/*)
font_set(only_liberation FOLDERS truetype/liberation truetype/liberation2)
font_set(only_dejavu FOLDERS truetype/dejavu)
font_set(only_monospace FOLDERS truetype/noto)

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

# The sets the choice of a face is tried under. Each has the Korean faces
# the program's package brings, for the result sentence.
set(korean truetype/nanum)
set(liberation_sans truetype/liberation2/LiberationSans-Regular.ttf)
set(dejavu_sans truetype/dejavu/DejaVuSans.ttf)
set(dejavu_sans_mono truetype/dejavu/DejaVuSansMono.ttf)
set(nimbus_sans opentype/urw-base35/NimbusSans-Regular.otf)
font_set(truncated_listed_names FOLDERS truetype/dejavu ${korean}
         TRUNCATED ${liberation_sans} Arial.ttf ${liberation_sans} arial.ttf ${dejavu_sans} verdana.ttf)
font_set(tahoma_aliased_to_monospace RULES FOLDERS truetype/liberation2 truetype/dejavu ${korean}
         XML "  <alias><family>Tahoma</family><prefer><family>monospace</family></prefer></alias>\n")
font_set(monospace_named_tahoma FOLDERS truetype/dejavu ${korean} FACES ${dejavu_sans_mono} Tahoma)
font_set(tahoma_installed FOLDERS truetype/liberation2 ${korean} FACES ${dejavu_sans} Tahoma)
# A monospace face under the first stand-in's name that does not say it is
# one, beside the second.
font_set(undeclared_monospace_arial FOLDERS truetype/liberation2 ${korean} FACES ${dejavu_sans_mono} Arial
         XML "  <match target=\"scan\"><test name=\"family\"><string>Arial</string></test>
    <edit name=\"spacing\" mode=\"assign\"><const>proportional</const></edit></match>\n")
# The stand-ins, each with those after it: the first installed is taken.
set(stand_ins "Arial" "Liberation Sans" "Arimo" "Verdana" "DejaVu Sans" "Bitstream Vera Sans"
              "Nimbus Sans" "Nimbus Sans L" "Helvetica")
set(stand_in_files ${liberation_sans} ${liberation_sans} ${liberation_sans} ${dejavu_sans} ${dejavu_sans} ${dejavu_sans}
                   ${nimbus_sans} ${nimbus_sans} ${nimbus_sans})
set(stand_in_rows "")
list(LENGTH stand_ins count)
math(EXPR last "${count} - 1")
foreach(first RANGE ${last})
    set(faces "")
    foreach(index RANGE ${first} ${last})
        list(GET stand_in_files ${index} file)
        list(GET stand_ins ${index} family)
        list(APPEND faces ${file} ${family})
    endforeach()
    list(GET stand_ins ${first} expected)
    font_set(stand_ins_from_${first} FOLDERS ${korean} FACES ${faces})
    list(APPEND stand_in_rows stand_ins_from_${first} Tahoma -11 "${expected}")
endforeach()
# A machine of many families whose desktop sans-serif face is a monospace
# one, with none of the stand-ins: 1512 families, 1500 of them serif faces
# under names fontconfig's rules do not know, beside Noto Sans, the first
# of its rules' sans-serif faces (here Nimbus Sans's file under that name).
set(serif_files truetype/dejavu/DejaVuSerif.ttf truetype/dejavu/DejaVuSerifCondensed.ttf
                truetype/liberation/LiberationSerif-Regular.ttf truetype/liberation2/LiberationSerif-Regular.ttf
                opentype/urw-base35/NimbusRoman-Regular.otf opentype/urw-base35/C059-Roman.otf
                opentype/urw-base35/P052-Roman.otf)
set(faces ${nimbus_sans} "Noto Sans")
foreach(index RANGE 1 1500)
    math(EXPR pick "${index} % 7")
    list(GET serif_files ${pick} file)
    list(APPEND faces ${file} "Serif Family ${index}")
endforeach()
font_set(many_families RULES FOLDERS truetype/noto ${korean} FACES ${faces}
         XML "  <alias binding=\"strong\"><family>sans-serif</family><prefer><family>Noto Mono</family></prefer></alias>\n")

# Faces the description may name that are missing, found by the system's
# rules among those installed.
font_set(liberation_by_the_rules RULES FOLDERS truetype/liberation2 ${korean})
font_set(dejavu FOLDERS truetype/dejavu ${korean})

# Font set, the face the description names and its height, then the
# family the window is expected in.
set(font_choice_rows
    truncated_listed_names Tahoma -11 "DejaVu Sans"
    tahoma_aliased_to_monospace Tahoma -11 "Liberation Sans"
    monospace_named_tahoma Tahoma -11 "DejaVu Sans"
    tahoma_installed Tahoma -11 "Tahoma"
    undeclared_monospace_arial Tahoma -11 "Liberation Sans"
    ${stand_in_rows}
    many_families Tahoma -11 "Noto Sans"
    liberation_by_the_rules "Times New Roman" -11 "Liberation Serif"
    liberation_by_the_rules "Courier New" -11 "Liberation Mono"
    dejavu Tahoma 11 "DejaVu Sans")
while(font_choice_rows)
    list(POP_FRONT font_choice_rows set named height face)
    set(row ${set})
    if(NOT named STREQUAL "Tahoma")
        string(APPEND row "_${named}")
    endif()
    if(NOT height STREQUAL "-11")
        string(APPEND row "_height_${height}")
    endif()
    string(MAKE_C_IDENTIFIER "${row}" row)
    add_test(NAME tst_fontchoice_${row} COMMAND tst_fontchoice)
    set_tests_properties(tst_fontchoice_${row} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${font_sets_dir}/${set}.conf;EXPENDTIME_TEST_FONT_NAME=${named};EXPENDTIME_TEST_FONT_HEIGHT=${height};EXPENDTIME_TEST_FACE=${face}")
    list(APPEND font_set_tests tst_fontchoice_${row})
endwhile()
