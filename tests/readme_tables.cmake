# Adds rows to a copy of the README where a learner would, right ones and
# wrong ones, and checks what the build makes of them: configure still works,
# each row is a test of its own, which fails for a wrong guess and shows
# where the report differs, and passes for a right row whose note starts with
# a digit; each line that is not a row is a test that fails and says what is
# wrong with it; and nothing is read from a fenced block, from a table of
# other columns, or from outside the lesson.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src")
file(COPY "${SOURCE_DIR}/main.cpp" "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/answers.1.in"
          "${SOURCE_DIR}/LICENSE" "${SOURCE_DIR}/cmake" "${SOURCE_DIR}/tests"
     DESTINATION "${WORK}/src")

# Each added line, with the test it must make: a row's test, a readme_line
# test with the words its failure must give, or none. The values are ones
# that a learner's own rows are unlikely to repeat; every row's digits are
# right but those of the first, the guess that all seven are 1.
set(try_it
    "| 901 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 1 | 1 | my guess |=values_901_3_2"
    "| 902 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | my guess |=all is \"my guess\", not 0 or 1: is a cell missing?"
    "| 902 | 3 | 2 |=it has 3 cells, not the ten"
    "| 903 | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 903 - 3 is not 2 |   =values_903_3_2"
    "| -904 | 3 | 2 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | - with no closing bar=values_-904_3_2"
    "| +905 | 03 | -0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |=values_905_3_0"
    "| x | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |=a is \"x\", not an integer"
    "| 906 | 4 | 2 | 0 | 2 | 0 | 0 | 0 | 0 | 0 |=answer2 is 2, not 0 or 1"
    "| 901 | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |=it gives the same values as the row on line @first@"
    "| 907 | 1001 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |=b is 1001: the values must be from -1000 to 1000"
    "```="
    "| 908 | 1 | 1 | 0 | 0 | 1 | 0 | 0 | 0 | 0 |="
    "```=")
set(elsewhere_in_lesson
    "="
    "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |="
    "|--:|--:|--:|:-:|:-:|:-:|:-:|:-:|:-:|:-:|="
    "| 909 | 2 | 1 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |=values_909_2_1"
    "="
    "| x | y |="
    "|---|---|="
    "| 1 | 2 |="
    "=")
set(outside_lesson "| 910 | 9 | 9 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |=")
set(not_rows values_908_1_1 values_1_2 values_910_9_9)

# The README with the lines above put in: before "How a `bool` prints", a
# section of the lesson with no table of its own, below the example of
# "Try it", and at the end, outside the lesson. Read whole, not by
# file(STRINGS), which would split a line at each semicolon.
file(READ "${SOURCE_DIR}/README.md" text)
string(FIND "${text}" "\n### How a `bool` prints\n" elsewhere_at)
string(FIND "${text}" "\n### Try it\n" try_at)
if(elsewhere_at EQUAL -1 OR try_at EQUAL -1 OR try_at LESS elsewhere_at)
    message(FATAL_ERROR "README.md has no \"### How a `bool` prints\", then \"### Try it\"")
endif()
math(EXPR elsewhere_at "${elsewhere_at} + 1")
# Past the example's closing fence and its line feed.
string(SUBSTRING "${text}" ${try_at} -1 rest)
string(FIND "${rest}" "\n```" open)
if(NOT open EQUAL -1)
    math(EXPR open "${open} + 4")
    string(SUBSTRING "${rest}" ${open} -1 rest)
    string(FIND "${rest}" "\n```\n" close)
endif()
if(open EQUAL -1 OR close EQUAL -1)
    message(FATAL_ERROR "README.md: no fenced example under \"### Try it\"")
endif()
math(EXPR below_example "${try_at} + ${open} + ${close} + 5")

set(readme "")
set(first "")
set(added_lines "")
set(expected_rows "")
set(expected_failures "")
# Appends TEXT from FROM up to TO (-1: its end), then the lines of the list
# named ADDED, to the copy, keeping note of the tests each added line makes.
macro(add_lines from to added)
    if(${to} EQUAL -1)
        string(SUBSTRING "${text}" ${from} -1 part)
    else()
        math(EXPR length "${to} - ${from}")
        string(SUBSTRING "${text}" ${from} ${length} part)
    endif()
    string(APPEND readme "${part}")
    string(REGEX MATCHALL "\n" number "${readme}")
    list(LENGTH number number)
    foreach(entry IN LISTS ${added})
        string(REGEX REPLACE "=[^=]*$" "" added_line "${entry}")
        string(REGEX REPLACE "^.*=" "" makes "${entry}")
        math(EXPR number "${number} + 1")
        list(APPEND added_lines ${number})
        string(APPEND readme "${added_line}\n")
        if(makes MATCHES "^values_")
            list(APPEND expected_rows ${makes})
            if(makes STREQUAL "values_901_3_2")
                set(first ${number})
            endif()
        elseif(NOT makes STREQUAL "")
            string(REPLACE "@first@" "${first}" makes "${makes}")
            list(APPEND expected_failures readme_line_${number})
            set(says_readme_line_${number} "README.md, line ${number}: ${makes}")
        endif()
    endforeach()
endmacro()
add_lines(0 ${elsewhere_at} elsewhere_in_lesson)
add_lines(${elsewhere_at} ${below_example} try_it)
add_lines(${below_example} -1 outside_lesson)
file(WRITE "${WORK}/src/README.md" "${readme}")

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/build" -G "${GENERATOR}"
                        "-DCMAKE_CXX_COMPILER=${CXX}"
                OUTPUT_VARIABLE configured ERROR_VARIABLE configured RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "with the rows added, configure fails:\n${configured}")
endif()

# The tests made of the README's tables, by name.
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}/build" -C "${CONFIG}"
                        --show-only=json-v1
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(JSON tests_count LENGTH "${listing}" tests)
math(EXPR last "${tests_count} - 1")
set(rows "")
set(failures "")
foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    if(name MATCHES "^values_")
        list(APPEND rows ${name})
    elseif(name MATCHES "^readme_no_rows$")
        list(APPEND failures ${name})
    elseif(name MATCHES "^readme_line_([0-9]+)$" AND CMAKE_MATCH_1 IN_LIST added_lines)
        # A slip in the README's own rows fails its own test, not this one.
        list(APPEND failures ${name})
    endif()
endforeach()

foreach(row IN LISTS expected_rows)
    if(NOT row IN_LIST rows)
        message(FATAL_ERROR "no test ${row} for its row; the rows' tests are:\n${rows}")
    endif()
endforeach()
foreach(row IN LISTS not_rows)
    if(row IN_LIST rows)
        message(FATAL_ERROR "a test ${row}, from a line that is not a row of the lesson")
    endif()
endforeach()
if(NOT failures STREQUAL expected_failures)
    message(FATAL_ERROR "the lines that cannot be read make the tests\n${failures}\n"
                        "not\n${expected_failures}")
endif()

list(JOIN failures "|" failures_pattern)
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}/build" -C "${CONFIG}"
                        -R "^(${failures_pattern})$"
                        --output-on-failure
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status EQUAL 0)
    message(FATAL_ERROR "the tests of the lines that cannot be read pass:\n${output}")
endif()
foreach(failure IN LISTS expected_failures)
    string(FIND "${output}" "${says_${failure}}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${failure} does not say \"${says_${failure}}\":\n${output}")
    endif()
endforeach()

# Two of the rows' own tests, each a program to build: the wrong guess fails,
# naming its line and the lines of the report that differ, and showing the
# report; the right row whose note starts with a digit passes.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" --config "${CONFIG}"
                        --target values_901_3_2 values_903_3_2
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the rows' programs do not build:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}/build" -C "${CONFIG}"
                        -R "^values_901_3_2$" --output-on-failure
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
set(says "README.md, line ${first}, a = 901, b = 3, c = 2: the report differs from the row in \
answer4 and answer6 and the last line")
string(FIND "${output}" "${says}" at)
if(status EQUAL 0 OR at EQUAL -1 OR NOT output MATCHES "answer4 == 0 +answer4 == 1   <- differs")
    message(FATAL_ERROR "the wrong guess on line ${first} does not fail saying\n${says}\n"
                        "and showing the report beside the row:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}/build" -C "${CONFIG}"
                        -R "^values_903_3_2$" --output-on-failure
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the right row values_903_3_2 fails:\n${output}")
endif()
