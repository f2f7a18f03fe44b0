# Writes a C++ source that holds the page's files as string constants, so
# that the program serves them without reading a file at run time.
# Usage: cmake -DOUTPUT=<file.cpp> -DPAGE_DIR=<src/page> -P embed_page.cmake
# Each file is served at "/" + its name (index.html at "/"), and each is
# also held compressed with gzip by CMake's own archive support (no tool to
# find), for a browser that accepts gzip; the stream's time is zeroed, as
# `gzip -n` leaves it, so the bytes are the same at every build.

cmake_minimum_required(VERSION 3.25)

# file:path:type, the type's parameters after it as "+charset=utf-8".
set(assets
  "index.html:/:text/html+charset=utf-8"
  "quorvel.css:/quorvel.css:text/css+charset=utf-8"
  "quorvel.js:/quorvel.js:text/javascript+charset=utf-8"
  "run_chart.js:/run_chart.js:text/javascript+charset=utf-8"
  "favicon.svg:/favicon.svg:image/svg+xml")

set(text "// Made by cmake/embed_page.cmake from src/page: do not edit.\n")
string(APPEND text "#include \"page/page_assets.h\"\n\nnamespace quorvel::page {\nnamespace {\n\n")
set(entries "")
set(index 0)
foreach(asset IN LISTS assets)
  string(REPLACE ":" ";" parts "${asset}")
  list(GET parts 0 file)
  list(GET parts 1 path)
  list(GET parts 2 type)
  string(REPLACE "+charset" "; charset" type "${type}")
  file(READ "${PAGE_DIR}/${file}" bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  math(EXPR length "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${bytes}")
  string(APPEND text "constexpr char kAsset${index}[] = \"${escaped}\";\n")
  file(ARCHIVE_CREATE OUTPUT "${OUTPUT}.gz" PATHS "${PAGE_DIR}/${file}"
       FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
  file(READ "${OUTPUT}.gz" gzipped HEX)
  file(REMOVE "${OUTPUT}.gz")
  # Bytes 4 to 7 of the gzip header are its time (RFC 1952).
  string(SUBSTRING "${gzipped}" 0 8 gzip_head)
  string(SUBSTRING "${gzipped}" 16 -1 gzip_rest)
  set(gzipped "${gzip_head}00000000${gzip_rest}")
  string(LENGTH "${gzipped}" gzip_hex_length)
  math(EXPR gzip_length "${gzip_hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" gzip_escaped "${gzipped}")
  string(APPEND text "constexpr char kGzip${index}[] = \"${gzip_escaped}\";\n")
  string(APPEND entries "    {\"${path}\", \"${type}\", {kAsset${index}, ${length}}, {kGzip${index}, ${gzip_length}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND text "\nconstexpr PageAsset kAssets[] = {\n${entries}};\n\n}  // namespace\n\n")
string(APPEND text "const PageAsset* FindPageAsset(std::string_view path) {\n")
string(APPEND text "  for (const PageAsset& asset : kAssets) {\n")
string(APPEND text "    if (asset.path == path) return &asset;\n  }\n  return nullptr;\n}\n\n")
string(APPEND text "}  // namespace quorvel::page\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
