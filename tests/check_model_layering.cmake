# Fails when a source of the calculations includes a header of the I/O, the
# dialogue or the command line: the model must stand on its own.
# Usage: cmake -DMODEL_DIR=<src/model> -P check_model_layering.cmake

file(GLOB_RECURSE sources "${MODEL_DIR}/*.h" "${MODEL_DIR}/*.cpp")
set(offenders)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^#include \"(io|app|cli)/")
  foreach(line IN LISTS includes)
    list(APPEND offenders "${source}: ${line}")
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "the model includes outer layers:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} model sources include no outer layer")
