# The Debian package, made from the install rules by `cpack -G DEB` in the build tree
# (scripts/package.sh does it all): build/tabula_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabula)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tabula developers <support@tarvogames.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ludo board game for two to four players")
# Lines as they stand in the package's control file (CPack does not wrap them).
set(CPACK_PACKAGE_DESCRIPTION [=[
Tabula is a game of Ludo for two to four seats, each a person at this
computer, the computer, or a person playing another copy of the game on the
same local network. Race your four pawns from the yard around the board and
up your home column; a 6, a capture or a pawn brought home gives another
roll, and landing on an opponent sends it back to its yard.

It has four animated characters, a computer player, pause with save and
resume, music and sound effects, and rooms for online play over the local
network.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies are read off the program by dpkg-shlibdeps and added to the font
# packages whose files the game's fonts link to.
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${TABULA_FONT_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
