# Checks that the newest entry of NEWS is for VERSION, the version that
# project() gives, and that the manual page PAGE, as configured, carries its
# date: a release raises the one and writes the other, and they must agree.
cmake_minimum_required(VERSION 3.25)

set(form "\"* Noteworthy changes in release VERSION (YYYY-MM-DD)\"")
file(STRINGS "${NEWS}" entries REGEX "^\\* ")
if(NOT entries)
    message(FATAL_ERROR "NEWS has no entry: each starts with a line ${form}, the newest first")
endif()
list(GET entries 0 newest)
if(NOT newest MATCHES "^\\* Noteworthy changes in release ([^ ]+) \\(([^)]*)\\)")
    message(FATAL_ERROR "NEWS: its newest entry starts \"${newest}\", not ${form}")
endif()
set(version "${CMAKE_MATCH_1}")
set(date "${CMAKE_MATCH_2}")
if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "NEWS: its newest entry is for ${version}, but project() in "
                        "CMakeLists.txt gives ${VERSION}: add an entry for ${VERSION} at the top "
                        "of NEWS, with its date and what it brings")
endif()
if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]$")
    message(FATAL_ERROR "NEWS: release ${VERSION} is dated \"${date}\", not YYYY-MM-DD")
endif()

file(STRINGS "${PAGE}" header REGEX "^\\.TH ")
separate_arguments(fields UNIX_COMMAND "${header}")
list(LENGTH fields count)
set(page_date "")
if(count GREATER 3)
    list(GET fields 3 page_date)
endif()
if(NOT page_date STREQUAL date)
    message(FATAL_ERROR "the manual page is dated \"${page_date}\", but NEWS dates release "
                        "${VERSION} ${date}")
endif()
