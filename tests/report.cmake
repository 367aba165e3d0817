# Runs PROGRAM and checks that it exits with status 0 and prints the report for
# ANSWERS, the seven digits of its lines in order.
cmake_minimum_required(VERSION 3.25)

string(REGEX MATCHALL "[01]" digits "${ANSWERS}")
set(expected "")
set(line 0)
foreach(digit IN LISTS digits)
    math(EXPR line "${line} + 1")
    if(line LESS 7)
        string(APPEND expected "answer${line} == ${digit}\n")
    else()
        string(APPEND expected "Is everything true? ${digit}\n")
    endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" INPUT_FILE /dev/null OUTPUT_VARIABLE report
                ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 5)
if(NOT status STREQUAL "0" OR NOT errors STREQUAL "" OR NOT report STREQUAL expected)
    # Shown as they are, which message(FATAL_ERROR) would reflow.
    message(NOTICE "${PROGRAM}\nstatus: ${status}\nstandard error:\n${errors}\n"
                   "standard output:\n${report}\nexpected:\n${expected}")
    message(FATAL_ERROR "the report for these values is not the one the README gives")
endif()
