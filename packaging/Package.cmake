# The .deb and the .tar.gz: cpack -G DEB or -G TGZ in the build folder.
set(CPACK_PACKAGE_NAME chromamarquee)
set(CPACK_PACKAGE_VENDOR "The Chromamarquee authors")
set(CPACK_PACKAGE_CONTACT "The Chromamarquee authors <contact@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for animated player names of RtCW")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Chromamarquee builds animated, colored player names for Return to Castle Wolfenstein\n"
       "frame by frame and writes the game's console script for them. It comes with a\n"
       "command-line tool, chromamarquee-cli, that does the same work without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
if(DEFINED CMQ_WEB_ADDRESS)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CMQ_WEB_ADDRESS}")
endif()
# Depends comes from the binaries themselves (dpkg-shlibdeps, package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The preview's Courier New is Liberation Mono on Debian; Wayland sessions need Qt's plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland")

include(CPack)
