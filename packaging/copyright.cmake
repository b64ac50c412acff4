# Writes the Debian copyright file (machine-readable format) from the project's LICENSE:
#   cmake -DLICENSE=... -DOUT=... -P copyright.cmake
file(STRINGS ${LICENSE} lines)
set(copyright "")
set(body "")
set(started FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(copyright "${CMAKE_MATCH_1}")
    set(started TRUE)
  elseif(started)
    if(line STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endif()
endforeach()
if(copyright STREQUAL "")
  message(FATAL_ERROR "${LICENSE} has no Copyright line")
endif()
# The blank line after the Copyright line opens the body; Debian's text starts at the next.
string(REGEX REPLACE "^ \\.\n" "" body "${body}")
file(WRITE ${OUT}
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Chromamarquee\n"
     "\n"
     "Files: *\n"
     "Copyright: ${copyright}\n"
     "License: Expat\n"
     "${body}")
