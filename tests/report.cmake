# Runs PROGRAM, built with VALUES, and checks that it exits with status 0,
# silently, and prints the report for ANSWERS, the seven digits of its lines
# in order. If not, shows the report it printed beside the one expected.
cmake_minimum_required(VERSION 3.25)

string(REGEX MATCHALL "[01]" digits "${ANSWERS}")
set(want_lines "")
set(line 0)
foreach(digit IN LISTS digits)
    math(EXPR line "${line} + 1")
    if(line LESS 7)
        list(APPEND want_lines "answer${line} == ${digit}")
    else()
        list(APPEND want_lines "Is everything true? ${digit}")
    endif()
endforeach()
list(JOIN want_lines "\n" expected)
string(APPEND expected "\n")

execute_process(COMMAND "${PROGRAM}" INPUT_FILE /dev/null OUTPUT_VARIABLE report
                ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 5)
if(status STREQUAL "0" AND errors STREQUAL "" AND report STREQUAL expected)
    return()
endif()

# TEXT followed by blanks to the second column's start.
function(first_column text out)
    string(LENGTH "${text}" length)
    math(EXPR fill "28 - ${length}")
    if(fill LESS 1)
        set(fill 1)
    endif()
    string(REPEAT " " ${fill} padding)
    set(${out} "${text}${padding}" PARENT_SCOPE)
endfunction()

# Line by line, the report beside the README's row, marking each line that
# differs.
string(REGEX REPLACE "\n$" "" got_lines "${report}")
string(REPLACE "\n" ";" got_lines "${got_lines}")
list(LENGTH got_lines got_count)
set(count ${got_count})
if(count LESS 7)
    set(count 7)
endif()
math(EXPR last "${count} - 1")
first_column("the program prints:" table)
string(APPEND table "the README's row gives:\n")
foreach(i RANGE ${last})
    set(got "")
    set(want "")
    if(i LESS got_count)
        list(GET got_lines ${i} got)
    endif()
    if(i LESS 7)
        list(GET want_lines ${i} want)
    endif()
    first_column("${got}" shown)
    set(mark "")
    if(NOT got STREQUAL want)
        set(mark "   <- differs")
    endif()
    string(APPEND table "${shown}${want}${mark}\n")
endforeach()
# Shown as they are, which message(FATAL_ERROR) would reflow.
message(NOTICE "${VALUES}: ${PROGRAM}\n${table}exit status: ${status}\n"
               "standard error: \"${errors}\"")
message(FATAL_ERROR "for ${VALUES} the program does not print the report the README's row gives")
