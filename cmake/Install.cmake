# `cmake --install` lays the game out as Debian lays out games: the program in games/, its data in
# share/games/tabula, and the desktop entry, icons, AppStream metainfo and man page under share/.
set(TABULA_INSTALL_BINDIR games)
set(TABULA_INSTALL_DATADIR share/games/tabula)
set(TABULA_APP_ID com.tarvogames.tabula)
set(TABULA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(_dist ${PROJECT_SOURCE_DIR}/dist)
set(_out ${CMAKE_BINARY_DIR}/dist)

if(TARGET tabula)
  # The program finds its data from its own path: in the build tree, or in an installed tree
  # wherever that was put (a prefix, a package, a dpkg -x root).
  get_target_property(_program_dir tabula RUNTIME_OUTPUT_DIRECTORY)
  if(NOT _program_dir)
    get_target_property(_program_dir tabula BINARY_DIR)
  endif()
  file(RELATIVE_PATH _in_build_tree ${_program_dir} ${TABULA_ASSET_DIR})
  file(RELATIVE_PATH _installed /${TABULA_INSTALL_BINDIR} /${TABULA_INSTALL_DATADIR})
  target_compile_definitions(tabula PRIVATE
    TABULA_DATA_IN_BUILD_TREE="${_in_build_tree}" TABULA_DATA_INSTALLED="${_installed}")
  install(TARGETS tabula RUNTIME DESTINATION ${TABULA_INSTALL_BINDIR})
endif()

# Everything the asset build made, less the build's own files and gfx/ (the single frames, which
# the game reads from the texture packs) and the desktop entry (installed below).
install(DIRECTORY ${TABULA_ASSET_DIR}/ DESTINATION ${TABULA_INSTALL_DATADIR}
  PATTERN CMakeFiles EXCLUDE
  PATTERN "*.cmake" EXCLUDE
  PATTERN Makefile EXCLUDE
  PATTERN gfx EXCLUDE
  PATTERN tabula.desktop EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/assets/tabula.desktop DESTINATION share/applications)
install(FILES ${_dist}/${TABULA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The icon drawn at every size of the hicolor theme.
if(TARGET tabula_art)
  set(_icons)
  foreach(size IN LISTS TABULA_ICON_SIZES)
    set(_icon ${_out}/icons/${size}x${size}/tabula.png)
    add_custom_command(OUTPUT ${_icon}
      COMMAND tabula_art --icon ${size} ${_icon}
      DEPENDS tabula_art
      COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND _icons ${_icon})
    install(FILES ${_icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# Debian keeps man pages compressed, without a time stamp in the gzip header.
set(_man ${_out}/tabula.6.gz)
add_custom_command(OUTPUT ${_man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}
  COMMAND gzip -9nc ${_dist}/tabula.6 > ${_man}
  DEPENDS ${_dist}/tabula.6
  COMMENT "Compressing the man page")
install(FILES ${_man} DESTINATION share/man/man6)

add_custom_target(tabula_dist ALL DEPENDS ${_icons} ${_man})
