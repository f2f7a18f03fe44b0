# Fails when a source includes a header of a room it may not use: a room
# may include the rooms its library links, directly or through another, as
# cmake/rooms.cmake declares them (the same declaration CMakeLists.txt links
# the libraries by), and no other.
# Usage: cmake -DSOURCE_DIR=<src> -P check_layering.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/rooms.cmake)

set(offenders)
set(count 0)
file(GLOB room_dirs LIST_DIRECTORIES true "${SOURCE_DIR}/*")
foreach(dir IN LISTS room_dirs)
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(room "${dir}" NAME)
  if(NOT room IN_LIST QUORVEL_ROOMS)
    list(APPEND offenders "${dir}: a folder that no room of the layering names")
    continue()
  endif()
  file(GLOB_RECURSE sources "${dir}/*.h" "${dir}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR count "${count} + 1")
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" used "${line}")
      if(used IN_LIST QUORVEL_ROOMS AND NOT used STREQUAL room
         AND NOT used IN_LIST QUORVEL_ROOM_BELOW_${room})
        list(APPEND offenders "${source}: ${line} (${room} may not use ${used})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "rooms include rooms above them:\n${text}")
endif()
message(STATUS "${count} sources include only the rooms below them")
