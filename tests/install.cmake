# Installs the build into a fresh prefix and checks what lands there: the
# program, unchanged, and a manual page that renders without a warning and
# shows the report as the program prints it.

# DESTDIR in the caller's environment would move the whole install elsewhere.
unset(ENV{DESTDIR})
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

include(GNUInstallDirs)
set(program "${PREFIX}/${CMAKE_INSTALL_BINDIR}/answers")
set(page "${PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/answers.1")

if(NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
    message(FATAL_ERROR "not installed: ${program}")
endif()
file(SHA256 "${program}" installed)
file(SHA256 "${BUILT}" built)
if(NOT installed STREQUAL built)
    message(FATAL_ERROR "installed program differs from the one built")
endif()
if(NOT EXISTS "${page}")
    message(FATAL_ERROR "not installed: ${page}")
endif()

execute_process(COMMAND "${program}" OUTPUT_VARIABLE report COMMAND_ERROR_IS_FATAL ANY)

find_program(MAN man REQUIRED)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=MAN_KEEP_FORMATTING MANWIDTH=80 LC_ALL=C.UTF-8
                        "${MAN}" --warnings -l "${page}"
                OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings COMMAND_ERROR_IS_FATAL ANY)
if(NOT warnings STREQUAL "")
    message(FATAL_ERROR "man reports:\n${warnings}")
endif()

string(REGEX REPLACE "\n$" "" report "${report}")
string(REPLACE "\n" ";" lines "${report}")
foreach(line IN LISTS lines)
    string(FIND "${rendered}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page does not show the line \"${line}\"")
    endif()
endforeach()
