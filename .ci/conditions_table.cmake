# Checks that README.md's table of the conditions has each of main.cpp's, as
# main.cpp writes it, read as the manual page reads them. A check of the text,
# not of what the program does: the tests and the mutant gate are for that.
# usage: cmake -P .ci/conditions_table.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include("${top}/cmake/conditions.cmake")
answers_conditions("${top}/main.cpp" names conditions)
file(READ "${top}/README.md" readme)
foreach(name condition IN ZIP_LISTS names conditions)
    # A | inside a table cell is written \|.
    string(REPLACE "|" "\\|" cell "${condition}")
    set(row "| `${name}` | `${cell}` |")
    string(FIND "${readme}" "${row}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md: the table of conditions has no row starting ${row}")
    endif()
endforeach()
