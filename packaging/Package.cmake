# The .deb and the .tar.gz: cpack -G DEB or -G TGZ in the build folder.
set(CPACK_PACKAGE_NAME chromamarquee)
set(CPACK_PACKAGE_VENDOR "The Chromamarquee authors")
set(CPACK_PACKAGE_CONTACT "${CMQ_PACKAGER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for animated player names of RtCW")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Chromamarquee builds animated, colored player names for Return to Castle\n"
       "Wolfenstein frame by frame and writes the game's console script for them. It\n"
       "comes with a command-line tool, chromamarquee-cli, that does the same work\n"
       "without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
# The MIT licence goes with every copy: the tarball carries LICENSE and README.md at its top.
set(CMQ_TARBALL_FILES ${CMAKE_BINARY_DIR}/tarball-files)
file(MAKE_DIRECTORY ${CMQ_TARBALL_FILES})
file(COPY ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMQ_TARBALL_FILES})
configure_file(${PROJECT_SOURCE_DIR}/packaging/CPackOptions.cmake.in
               ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# An editor for a game, not a game: nothing goes to /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(CMQ_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CMQ_HOMEPAGE}")
endif()
# Depends comes from the binaries themselves (dpkg-shlibdeps, package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The preview's Courier New is Liberation Mono on Debian; Wayland sessions need Qt's plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland")

include(CPack)
