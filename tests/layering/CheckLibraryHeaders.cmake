# Fails when a file outside src/platform includes a library the platform wraps (SDL, GL, Bullet, OpenAL,
# SQLite, curl): every file in src/ outside src/platform, and every header in tests/, bench/ and tools/.
# Private linking keeps most of them out already; this also covers headers found in /usr/include itself.
#   cmake -DROOT=<source tree> -P CheckLibraryHeaders.cmake
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "give -DROOT=<source tree>")
endif()

set(_library "SDL[^>\"]*|GL/[^>\"]*|GLES[0-9]*/[^>\"]*|EGL/[^>\"]*|KHR/[^>\"]*|epoxy/[^>\"]*|bullet/[^>\"]*|btBullet[^>\"]*|Bullet[A-Za-z]*/[^>\"]*|LinearMath/[^>\"]*|AL/[^>\"]*|sqlite3[^>\"]*|curl/[^>\"]*")
set(_include "^[ \t]*#[ \t]*include[ \t]*[<\"](${_library})[>\"]")

file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.hpp" "${ROOT}/src/*.cpp" "${ROOT}/src/*.cc"
  "${ROOT}/tests/*.h" "${ROOT}/tests/*.hpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.hpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.hpp")
set(_bad 0)
foreach(f ${_files})
  if(f MATCHES "^src/platform/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" _lines REGEX "${_include}")
  foreach(l ${_lines})
    string(STRIP "${l}" l)
    message("${f}: ${l}: SDL, GL, Bullet, OpenAL, SQLite and curl stay inside src/platform")
    math(EXPR _bad "${_bad} + 1")
  endforeach()
endforeach()
if(_bad GREATER 0)
  message(FATAL_ERROR "${_bad} include(s) of platform libraries outside src/platform")
endif()
list(LENGTH _files _n)
message("checked ${_n} files: no platform library outside src/platform")
