# The rooms of src/ from the bottom up, each with the rooms directly below
# it that its library links. This is the one statement of the layering:
# CMakeLists.txt links the rooms' libraries by it, and
# tests/check_layering.cmake lets a source include a room only if its own
# room links that room, directly or through another.
#
# A room may name only rooms declared before it, so the order is the
# layering and no room can reach one above it.
#
# Sets QUORVEL_ROOMS (the rooms, bottom first) and, for each ROOM,
# QUORVEL_ROOM_LINKS_ROOM (the rooms it names) and QUORVEL_ROOM_BELOW_ROOM
# (every room it links, directly or not).

set(QUORVEL_ROOMS)

function(quorvel_declare_room room)
  if(room IN_LIST QUORVEL_ROOMS)
    message(FATAL_ERROR "cmake/rooms.cmake declares the room ${room} twice")
  endif()
  set(below_all)
  foreach(below IN LISTS ARGN)
    if(NOT below IN_LIST QUORVEL_ROOMS)
      message(FATAL_ERROR "cmake/rooms.cmake: the room ${room} links ${below}, "
                          "which is not declared before it")
    endif()
    list(APPEND below_all ${below} ${QUORVEL_ROOM_BELOW_${below}})
  endforeach()
  list(REMOVE_DUPLICATES below_all)
  set(QUORVEL_ROOM_LINKS_${room} ${ARGN} PARENT_SCOPE)
  set(QUORVEL_ROOM_BELOW_${room} ${below_all} PARENT_SCOPE)
  set(QUORVEL_ROOMS ${QUORVEL_ROOMS} ${room} PARENT_SCOPE)
endfunction()

# The calculations, pure, and the I/O stand on their own.
quorvel_declare_room(model)
quorvel_declare_room(io)
# The fixed-layout report, shared by the dialogue and `estimate`.
quorvel_declare_room(report model io)
# The dialogue never reaches into the command line.
quorvel_declare_room(dialogue report)
# The command line's rooms, upward from reading values to the subcommands.
quorvel_declare_room(values model io)
quorvel_declare_room(formats values)
quorvel_declare_room(charts formats)
quorvel_declare_room(running charts)
quorvel_declare_room(commands report charts running)
# The page stands alone; the server, above them all, answers requests with
# the subcommands and serves the page.
quorvel_declare_room(page)
quorvel_declare_room(server commands page)
