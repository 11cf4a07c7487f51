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
  # Symbols bound at start, so the relocations can be made read-only (Debian's hardening).
  target_link_options(tabula PRIVATE LINKER:-z,now)
  install(TARGETS tabula RUNTIME DESTINATION ${TABULA_INSTALL_BINDIR})
  # A stripped install (cpack, `cmake --install --strip`) also drops the compilers' notes, as
  # Debian's own stripping does.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TABULA_INSTALL_BINDIR}/tabula\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endif()

# Everything the asset build made, less the build's own files, gfx/ (the single frames, which
# the game reads from the texture packs), the desktop entry (installed below) and the fonts. A
# build without the assets installs the rest and says that the data is missing, rather than
# failing midway.
if(TABULA_WITH_ASSETS)
  install(DIRECTORY ${TABULA_ASSET_DIR}/ DESTINATION ${TABULA_INSTALL_DATADIR}
    PATTERN CMakeFiles EXCLUDE
    PATTERN "*.cmake" EXCLUDE
    PATTERN Makefile EXCLUDE
    PATTERN gfx EXCLUDE
    PATTERN fonts EXCLUDE
    PATTERN tabula.desktop EXCLUDE)
else()
  set(_no_data "TABULA_WITH_ASSETS is OFF: the game's data is not built and will not be installed")
  message(STATUS "${_no_data}")
  install(CODE "message(STATUS \"${_no_data}\")")
endif()

# Each font is a relative link, under the game's name for it, to the file of the Debian font
# package it comes from (the package depends on those): Debian keeps one copy of a font, and its
# licence stays with its package.
set(TABULA_FONT_PACKAGES)
foreach(entry IN LISTS TABULA_FONT_SOURCES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  list(GET entry 2 package)
  list(APPEND TABULA_FONT_PACKAGES ${package})
  install(CODE "set(_link \"\${CMAKE_INSTALL_PREFIX}/${TABULA_INSTALL_DATADIR}/fonts/${name}\")
    get_filename_component(_dir \"\${_link}\" DIRECTORY)
    file(RELATIVE_PATH _target \"\${_dir}\" \"${source}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${_dir}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${_link} -> \${_target}\")
    file(CREATE_LINK \"\${_target}\" \"\$ENV{DESTDIR}\${_link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\$ENV{DESTDIR}\${_link}\")")
endforeach()
list(REMOVE_DUPLICATES TABULA_FONT_PACKAGES)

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

# Debian keeps man pages and changelogs compressed, without a time stamp in the gzip header.
set(_compressed)
foreach(entry IN ITEMS "tabula.6|share/man/man6" "changelog|share/doc/tabula")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 destination)
  set(_gz ${_out}/${name}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}
    COMMAND gzip -9nc ${_dist}/${name} > ${_gz}
    DEPENDS ${_dist}/${name}
    COMMENT "Compressing ${name}")
  install(FILES ${_gz} DESTINATION ${destination})
  list(APPEND _compressed ${_gz})
endforeach()
install(FILES ${_dist}/copyright DESTINATION share/doc/tabula)

add_custom_target(tabula_dist ALL DEPENDS ${_icons} ${_compressed})
