# Run by `cmake --install` before it copies anything: the install folder and those of its parents
# that do not exist yet, which the copy makes (an uninstall removes them again once empty).
set(corvane_made_folders "")
set(corvane_folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH corvane_folder)
string(REGEX REPLACE "(.)/+$" "\\1" corvane_folder "${corvane_folder}")
while(NOT EXISTS "${corvane_folder}" AND NOT IS_SYMLINK "${corvane_folder}")
    string(APPEND corvane_made_folders "${corvane_folder}\n")
    cmake_path(GET corvane_folder PARENT_PATH corvane_parent)
    if(corvane_parent STREQUAL corvane_folder)
        break()
    endif()
    set(corvane_folder "${corvane_parent}")
endwhile()
