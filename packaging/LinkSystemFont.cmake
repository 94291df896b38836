# Run by CPack on the staged package before it is packed: the font the build copied is Debian's own file, so the
# package links to it (and depends on its package) instead of holding a copy.
file(GLOB_RECURSE fonts "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.ttf")
foreach(font IN LISTS fonts)
  get_filename_component(name "${font}" NAME)
  get_filename_component(folder "${font}" DIRECTORY)
  if(name STREQUAL "@BONERALLY_SYSTEM_FONT_NAME@")
    # Relative, from the font's folder below the prefix to the system's font below the same prefix.
    string(REGEX REPLACE "^.*(/share/games/)" "/usr\\1" installed_folder "${folder}")
    file(RELATIVE_PATH target "${installed_folder}" "@BONERALLY_SYSTEM_FONT@")
    file(REMOVE "${font}")
    file(CREATE_LINK "${target}" "${font}" SYMBOLIC)
  endif()
endforeach()
