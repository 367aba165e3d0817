# Writes the manual page PAGE from TEMPLATE: the version, description and
# release date from SETTINGS, which configure writes, and the conditions as
# SOURCE, main.cpp, has them.
cmake_minimum_required(VERSION 3.25)

include("${SETTINGS}")
include("${CMAKE_CURRENT_LIST_DIR}/conditions.cmake")
answers_conditions_roff("${SOURCE}" CONDITIONS)
file(READ "${TEMPLATE}" template)
string(CONFIGURE "${template}" text @ONLY)
file(WRITE "${PAGE}" "${text}")
