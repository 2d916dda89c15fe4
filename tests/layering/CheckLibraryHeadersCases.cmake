# The header check itself: small trees with one file each, which it must pass or fail.
#   cmake -DCHECK=<CheckLibraryHeaders.cmake> -DWORK=<scratch folder> -P CheckLibraryHeadersCases.cmake
set(_cases
  # file                               line                                  fails
  "src/app/Window.h|#include <SDL.h>|1"
  "src/app/Runner.cpp|  #  include \"SDL_events.h\"|1"
  "src/level/Boat.h|#include <btBulletDynamicsCommon.h>|1"
  "src/level/Water.h|#include <BulletCollision/btShape.h>|1"
  "src/menus/Draw.h|#include <epoxy/gl.h>|1"
  "src/menus/Sound.h|#include <AL/al.h>|1"
  "src/core/Save.h|#include <sqlite3.h>|1"
  "src/promo/Feed.h|#include <curl/curl.h>|1"
  "tests/level/Fixture.h|#include <GL/gl.h>|1"
  "src/platform/render/Window.h|#include <SDL.h>|0"
  "tests/input/TranslateTest.cpp|#include <SDL.h>|0"
  "src/app/Game.h|#include \"platform/render/gpu/Window.h\"|0"
  "src/app/Notes.h|// no <SDL.h> here, only words|0"
)
set(_failed 0)
set(_i 0)
foreach(c ${_cases})
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 _file)
  list(GET c 1 _line)
  list(GET c 2 _fails)
  set(_root "${WORK}/case-${_i}")
  file(REMOVE_RECURSE "${_root}")
  file(WRITE "${_root}/${_file}" "// case\n${_line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_root} -P ${CHECK} RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(_rc EQUAL 0)
    set(_got 0)
  else()
    set(_got 1)
  endif()
  if(NOT _got EQUAL _fails)
    message("wrong verdict on ${_file}: \"${_line}\" (expected to fail: ${_fails})")
    set(_failed 1)
  endif()
  math(EXPR _i "${_i} + 1")
endforeach()
if(_failed)
  message(FATAL_ERROR "the header check judged some cases wrongly")
endif()
