# answers_conditions(SOURCE NAMES CONDITIONS): the names of the answers that
# SOURCE declares as `const bool answerN = ...;`, in order, and their
# conditions, each on one line. Fails if there are none.
function(answers_conditions source names_var conditions_var)
    file(READ "${source}" text)
    string(REGEX MATCHALL "const bool answer[0-9]+ = [^;]*" declarations "${text}")
    if(NOT declarations)
        message(FATAL_ERROR "${source}: no condition of the form `const bool answerN = ...;`")
    endif()
    set(names "")
    set(conditions "")
    foreach(declaration IN LISTS declarations)
        string(REGEX MATCH "(answer[0-9]+) = (.*)" matched "${declaration}")
        list(APPEND names "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "[ \n]+" " " condition "${CMAKE_MATCH_2}")
        list(APPEND conditions "${condition}")
    endforeach()
    set(${names_var} "${names}" PARENT_SCOPE)
    set(${conditions_var} "${conditions}" PARENT_SCOPE)
endfunction()

# answers_conditions_roff(SOURCE OUT): SOURCE's conditions as the manual page
# lists them, each answer's name in bold with its condition below.
function(answers_conditions_roff source out_var)
    answers_conditions("${source}" names conditions)
    set(roff "")
    foreach(name condition IN ZIP_LISTS names conditions)
        string(REPLACE "-" "\\-" condition "${condition}")
        string(APPEND roff ".TP\n.B ${name}\n${condition}\n")
    endforeach()
    set(${out_var} "${roff}" PARENT_SCOPE)
endfunction()
