# Removes what an install recorded in MANIFEST: each file, then the project's
# own documentation folder, DOCDIR, if nothing else is in it. Folders that
# other programs share, such as share/man/man1, stay. As the install does, it
# works under DESTDIR where that is set.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
    # The install writes its record only when it finishes: all that is known
    # here is that none did.
    message(FATAL_ERROR "nothing to uninstall: no finished install is recorded in this build "
                        "folder (${MANIFEST} is not there); what an install that stopped partway "
                        "copied is not known to it")
endif()
file(STRINGS "${MANIFEST}" listed)
# The manifest gives each file's full path, under whatever prefix the install
# was given, so the documentation folder is the one whose path ends in
# DOCDIR.
set(suffix "/${DOCDIR}")
if(IS_ABSOLUTE "${DOCDIR}")
    set(suffix "${DOCDIR}")
endif()
string(LENGTH "${suffix}" suffix_length)
set(docdir "")
foreach(path IN LISTS listed)
    get_filename_component(folder "${path}" DIRECTORY)
    string(FIND "${folder}" "${suffix}" at REVERSE)
    string(LENGTH "${folder}" length)
    math(EXPR end "${at} + ${suffix_length}")
    if(NOT at EQUAL -1 AND end EQUAL length)
        set(docdir "$ENV{DESTDIR}${folder}")
    endif()
    set(path "$ENV{DESTDIR}${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
        if(EXISTS "${path}" OR IS_SYMLINK "${path}")
            message(FATAL_ERROR "could not remove ${path}")
        endif()
    endif()
endforeach()
if(IS_DIRECTORY "${docdir}" AND NOT IS_SYMLINK "${docdir}")
    file(GLOB left LIST_DIRECTORIES true "${docdir}/*")
    if(NOT left)
        message(STATUS "Removing: ${docdir}/")
        file(REMOVE_RECURSE "${docdir}")
    endif()
endif()
