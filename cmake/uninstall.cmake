# Removes what an install recorded in MANIFEST: each file, then each folder
# the install made, unless something else has been put in it since. As the
# install does, it works under DESTDIR where that is set.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} is not there, so this build has not "
                        "been installed")
endif()
file(STRINGS "${MANIFEST}" listed)
set(folders "")
foreach(path IN LISTS listed)
    set(path "$ENV{DESTDIR}${path}")
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        list(APPEND folders "${path}")
    elseif(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
        if(EXISTS "${path}" OR IS_SYMLINK "${path}")
            message(FATAL_ERROR "could not remove ${path}")
        endif()
    endif()
endforeach()
# A folder sorts after its parent, so in descending order its contents go
# before it.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    file(GLOB left LIST_DIRECTORIES true "${folder}/*")
    if(NOT left)
        message(STATUS "Removing: ${folder}/")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
