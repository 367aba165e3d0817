# Builds the program as the README's first command does, in a build folder
# of its own where only the answers target is built, installs that into a
# prefix of its own as the README says, stripped, and checks what lands
# there: a program that prints the report, small and static where the build
# is static, the license and NEWS, and a manual page that carries the
# project's version, renders without a warning and shows the conditions and
# the report as the program has them, under the headings of man-pages(7).
# Then runs the uninstall target, and checks that the install's files and its
# documentation folder are gone and that all the prefix held before is still
# there. The build folder has the caller's generator, compiler, configuration
# and ANSWERS_STATIC, and no tests, which install nothing.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${BUILT}")
    message(FATAL_ERROR "the program answers is not built: build first: the README's test "
                        "command builds, then runs the tests")
endif()

# DESTDIR in the caller's environment would move the whole install elsewhere.
unset(ENV{DESTDIR})

# Runs a step of the build folder's, which must succeed.
function(step)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}: ${status}\n${out}")
    endif()
endfunction()

file(REMOVE_RECURSE "${BUILD_DIR}")
step("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${GENERATOR}"
     "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DANSWERS_STATIC=${ANSWERS_STATIC}"
     -DBUILD_TESTING=OFF)
step("${CMAKE_COMMAND}" --build "${BUILD_DIR}" --config "${CONFIG}" --target answers)

# Before any install, the uninstall has nothing to go by, and says so.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --config "${CONFIG}" --target uninstall
                OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
if(status EQUAL 0 OR NOT said MATCHES "nothing to uninstall: no finished install is recorded")
    message(FATAL_ERROR "the uninstall before any install: ${status}\n${said}")
endif()

# A prefix that already holds a folder of the install's and a file of
# another program's, which must both outlive the uninstall.
file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}/${MANDIR}")
file(WRITE "${PREFIX}/${BINDIR}/other" "another program's\n")
file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE "${PREFIX}" "${PREFIX}/*")
step("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --strip --prefix "${PREFIX}")

set(program "${PREFIX}/${BINDIR}/answers")
set(page "${PREFIX}/${MANDIR}/man1/answers.1")
set(docdir "${PREFIX}/${DOCDIR}")
set(docs LICENSE NEWS)

# What was installed is what the prefix holds now and did not before.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(REMOVE_ITEM installed ${before})
list(TRANSFORM installed PREPEND "${PREFIX}/")
set(expected "${program}" "${page}")
foreach(doc IN LISTS docs)
    list(APPEND expected "${docdir}/${doc}")
endforeach()
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    list(JOIN installed ", " installed_files)
    list(JOIN expected ", " expected_files)
    message(FATAL_ERROR "the install put ${installed_files} in the prefix; not ${expected_files}")
endif()

foreach(doc IN LISTS docs)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SOURCE_DIR}/${doc}"
                            "${docdir}/${doc}"
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "the installed ${doc} differs from ${doc}")
    endif()
endforeach()

execute_process(COMMAND "${READELF}" --wide --section-headers --program-headers "${program}"
                OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
if(headers MATCHES "\\.symtab")
    message(FATAL_ERROR "the installed program is not stripped")
endif()
if(STATIC)
    if(headers MATCHES "INTERP")
        message(FATAL_ERROR "the installed program asks for a dynamic loader")
    endif()
    file(SIZE "${program}" size)
    if(size GREATER 1572864)
        message(FATAL_ERROR "the installed program is ${size} bytes, more than 1.5 MiB")
    endif()
endif()

execute_process(COMMAND "${program}" OUTPUT_VARIABLE report RESULT_VARIABLE status TIMEOUT 5)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "the installed program: ${status}")
endif()
execute_process(COMMAND "${BUILT}" OUTPUT_VARIABLE built_report TIMEOUT 5
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT report STREQUAL built_report)
    message(FATAL_ERROR "the installed program prints:\n${report}\nthe one built:\n${built_report}")
endif()

find_program(MAN man REQUIRED)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=MAN_KEEP_FORMATTING MANWIDTH=80 LC_ALL=C.UTF-8
                        "${MAN}" --warnings -l "${page}"
                OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings COMMAND_ERROR_IS_FATAL ANY)
if(NOT warnings STREQUAL "")
    message(FATAL_ERROR "man reports:\n${warnings}")
endif()
if(NOT rendered MATCHES "answers ${VERSION}")
    message(FATAL_ERROR "the manual page does not give the version, ${VERSION}")
endif()

string(REGEX REPLACE "\n$" "" report "${report}")
string(REPLACE "\n" ";" lines "${report}")
foreach(line IN LISTS lines)
    string(FIND "${rendered}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the program prints \"${line}\", which the manual page's example of "
                            "the report does not show: the page gives the report of main.cpp as "
                            "shipped, at a = 3, b = 2, c = 1")
    endif()
endforeach()
# The headings that man-pages(7) names, in the order it gives them.
set(headings NAME LIBRARY SYNOPSIS CONFIGURATION DESCRIPTION OPTIONS "EXIT STATUS" "RETURN VALUE"
             ERRORS ENVIRONMENT FILES ATTRIBUTES VERSIONS STANDARDS HISTORY NOTES CAVEATS BUGS
             EXAMPLES AUTHORS "REPORTING BUGS" COPYRIGHT "SEE ALSO")
file(STRINGS "${page}" page_headings REGEX "^\\.SH ")
set(previous -1)
foreach(heading IN LISTS page_headings)
    string(REGEX REPLACE "^\\.SH +\"?([^\"]*)\"?$" "\\1" heading "${heading}")
    list(FIND headings "${heading}" at)
    if(at EQUAL -1)
        list(JOIN headings ", " known)
        message(FATAL_ERROR "the manual page has a heading of its own, ${heading}, not one of "
                            "man-pages(7): ${known}")
    elseif(at LESS previous)
        message(FATAL_ERROR "the manual page has ${heading} after a heading that man-pages(7) puts "
                            "after it")
    endif()
    set(previous ${at})
endforeach()

# Each answer's name on a line of its own, and its condition next.
include("${SOURCE_DIR}/cmake/conditions.cmake")
answers_conditions("${SOURCE_DIR}/main.cpp" names conditions)
foreach(name condition IN ZIP_LISTS names conditions)
    string(FIND "${rendered}" "${name}\n" at)
    set(next "")
    if(NOT at EQUAL -1)
        string(SUBSTRING "${rendered}" ${at} -1 next)
        string(REGEX REPLACE "^${name}\n *" "" next "${next}")
    endif()
    string(FIND "${next}" "${condition}\n" starts)
    if(NOT starts EQUAL 0)
        message(FATAL_ERROR "the manual page does not give ${name} as \"${condition}\"")
    endif()
endforeach()

step("${CMAKE_COMMAND}" --build "${BUILD_DIR}" --config "${CONFIG}" --target uninstall)
# The install's files are among what the comparison below finds left; its
# documentation folder, a folder, is not.
if(EXISTS "${docdir}")
    message(FATAL_ERROR "the uninstall leaves ${docdir}")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE "${PREFIX}" "${PREFIX}/*")
foreach(path IN LISTS before)
    if(NOT path IN_LIST after)
        message(FATAL_ERROR "the uninstall removes ${path}, which was in the prefix before the "
                            "install")
    endif()
endforeach()
foreach(path IN LISTS after)
    if(NOT path IN_LIST before AND NOT IS_DIRECTORY "${PREFIX}/${path}")
        message(FATAL_ERROR "the uninstall leaves ${path}, which the install put there")
    endif()
endforeach()
