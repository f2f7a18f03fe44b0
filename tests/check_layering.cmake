# Fails when a source includes a header of a room it may not use. Each room
# lists the rooms below it that it may include: the model and the I/O stand
# on their own, the dialogue never reaches into the command line, and the
# command line's rooms go upward from reading values to the subcommands;
# the server, above them all, answers requests with the subcommands and
# serves the page, which stands alone.
# Usage: cmake -DSOURCE_DIR=<src> -P check_layering.cmake

cmake_minimum_required(VERSION 3.25)

set(allowed_model)
set(allowed_io)
set(allowed_report model io)
set(allowed_dialogue report model io)
set(allowed_values model io)
set(allowed_formats values model io)
set(allowed_charts formats values model io)
set(allowed_running charts formats values model io)
set(allowed_commands running charts formats values report model io)
set(allowed_page)
set(allowed_server page commands running charts formats values report model
                   io)
set(rooms model io report dialogue values formats charts running commands
          page server)

set(offenders)
set(count 0)
file(GLOB room_dirs LIST_DIRECTORIES true "${SOURCE_DIR}/*")
foreach(dir IN LISTS room_dirs)
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(room "${dir}" NAME)
  if(NOT room IN_LIST rooms)
    list(APPEND offenders "${dir}: a folder that no room of the layering names")
    continue()
  endif()
  file(GLOB_RECURSE sources "${dir}/*.h" "${dir}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR count "${count} + 1")
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" used "${line}")
      if(used IN_LIST rooms AND NOT used STREQUAL room
         AND NOT used IN_LIST allowed_${room})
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
