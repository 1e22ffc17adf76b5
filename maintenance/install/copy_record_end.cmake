# Run by `cmake --install` after everything is copied: the list of the files it copied, relative to
# the install folder, from which corvane-install writes the install record; and the folders the
# copy made, which corvane-install adds to the record of the folders the installation made.
set(corvane_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(corvane_copied "")
foreach(corvane_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(RELATIVE_PATH corvane_relative "${corvane_root}" "${corvane_file}")
    string(APPEND corvane_copied "${corvane_relative}\n")
endforeach()
file(WRITE "${corvane_root}/share/corvane/copied-files.txt" "${corvane_copied}")
if(NOT corvane_made_folders STREQUAL "")
    file(WRITE "${corvane_root}/share/corvane/copy-made-folders.txt" "${corvane_made_folders}")
endif()
