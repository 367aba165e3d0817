# Writes COPY: SOURCE with other values for a, b and c, and nothing else
# changed. SOURCE must set each of them once, on a line of its own.
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}" text)
foreach(name IN ITEMS a b c)
    # Up to the semicolon, which would split the match as a CMake list.
    string(REGEX MATCHALL "\n *const int ${name} = [^;\n]*" found "${text}")
    list(LENGTH found count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${SOURCE} must set ${name} once, as `const int ${name} = ...;`, "
                            "to be built with other values; found ${count} such lines")
    endif()
    string(REGEX REPLACE "= .*" "= ${${name}}" declaration "${found}")
    string(REPLACE "${found};" "${declaration};" text "${text}")
endforeach()
file(WRITE "${COPY}" "${text}")
