# Installs the build into a fresh prefix as the README says, stripped, and
# checks what lands there: a program that prints the report, small and static
# where the build is static, the license, and a manual page that carries the
# project's version, renders without a warning and shows the report as the
# program prints it.
cmake_minimum_required(VERSION 3.25)

# DESTDIR in the caller's environment would move the whole install elsewhere.
unset(ENV{DESTDIR})
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --strip --prefix "${PREFIX}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

set(program "${PREFIX}/${BINDIR}/answers")
set(page "${PREFIX}/${MANDIR}/man1/answers.1")
set(license "${PREFIX}/${DOCDIR}/LICENSE")

foreach(file IN ITEMS "${program}" "${page}" "${license}")
    if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SOURCE_DIR}/LICENSE" "${license}"
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "the installed license differs from LICENSE")
endif()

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
        message(FATAL_ERROR "the manual page does not show the line \"${line}\"")
    endif()
endforeach()
