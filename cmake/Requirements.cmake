# What the build needs from the system. A missing piece stops the configuration with the Debian
# package that provides it and, for the optional parts, the option that builds without them.

# tabula_require_module(<pkg-config module> <Debian package> <how to do without>)
function(tabula_require_module module package without)
  string(MAKE_C_IDENTIFIER "TABULA_HAVE_${module}" _prefix)
  pkg_check_modules(${_prefix} QUIET ${module})
  if(NOT ${_prefix}_FOUND)
    message(FATAL_ERROR "${module} not found: install the Debian package ${package}${without}")
  endif()
endfunction()

# tabula_require_program(<cache variable> <program> <Debian package> <how to do without>)
function(tabula_require_program var program package without)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "${program} not found: install the Debian package ${package}${without}")
  endif()
endfunction()

if(TABULA_WITH_SDL)
  set(_without ", or configure with -DTABULA_WITH_SDL=OFF for a build without the desktop window")
  tabula_require_module(sdl2 libsdl2-dev "${_without}")
  tabula_require_module(SDL2_image libsdl2-image-dev "${_without}")
  tabula_require_module(SDL2_ttf libsdl2-ttf-dev "${_without}")
  tabula_require_module(SDL2_mixer libsdl2-mixer-dev "${_without}")
endif()

if(TABULA_WITH_ASSETS)
  # Pictures and skeletons are painted with Cairo; sounds are made by sox (which writes the Ogg
  # Vorbis files itself) and espeak-ng, and their levels checked on the decoded files.
  set(_without ", or configure with -DTABULA_WITH_ASSETS=OFF for a build without the game's pictures and sounds")
  tabula_require_module(cairo libcairo2-dev "${_without}")
  tabula_require_module(cairo-ft libcairo2-dev "${_without}")
  tabula_require_module(freetype2 libfreetype-dev "${_without}")
  tabula_require_module(vorbisfile libvorbis-dev "${_without}")
  tabula_require_program(TABULA_SOX sox sox "${_without}")
  tabula_require_program(TABULA_ESPEAK espeak-ng espeak-ng "${_without}")
  execute_process(COMMAND ${TABULA_SOX} --help OUTPUT_VARIABLE _sox_help ERROR_QUIET)
  if(NOT _sox_help MATCHES "AUDIO FILE FORMATS:[^\n]* vorbis")
    message(FATAL_ERROR "sox cannot write Ogg Vorbis: install the Debian package libsox-fmt-base${_without}")
  endif()
endif()
