# cmake -DAREA_FILE=<file> -DSTAMP=<file> -P CheckAreaIncludes.cmake
#
# Checks the quoted includes of one game area's own files (every .h and .cpp
# in its folder) against what its USES names, as a build step of the area's
# library (cmake/GameAreas.cmake writes AREA_FILE at configure time):
#   - no include holds "..": a relative path climbs out of the include roots
#     and past the layering;
#   - a game header is spelled "layer/area/X.h" (never "Game/..."), and names
#     the area itself or one its USES names: an area sees what it links
#     publicly, so it could include the areas of its uses' uses; a header may
#     bring in its own dependencies, but a file names what it includes itself;
#   - a header of the publisher SDK (PELK/) or of the phone services
#     (platform/linux/services/) is included only by an area whose USES
#     names "pelk" or "services".
# Every broken include is printed as "file:line: include: rule"; the script
# fails if there is one and touches STAMP if there is none.
# AREA_FILE sets AREA_NAME (e.g. "features/login"), AREA_DIR, AREA_ALLOWED
# (the area, its USES and "pelk"/"services" where named), PELK_HEADERS and
# SERVICES_HEADERS (paths relative to their library's folder).
cmake_minimum_required(VERSION 3.25)
if(NOT AREA_FILE)
  message(FATAL_ERROR "CheckAreaIncludes.cmake: AREA_FILE not given")
endif()
include("${AREA_FILE}")

file(GLOB_RECURSE files LIST_DIRECTORIES false "${AREA_DIR}/*.h" "${AREA_DIR}/*.cpp")
list(SORT files)
set(broken)
foreach(file IN LISTS files)
  # One list element a line: characters a CMake list reads (";", "[", "]",
  # "\\") are masked first, so every line stays one element and keeps its number.
  file(READ "${file}" text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  file(RELATIVE_PATH shown "${AREA_ROOT}" "${file}")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(where "${shown}:${number}: \"${name}\"")
    if(name MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND broken "${where}: holds \"..\": include a game header as \"layer/area/X.h\", others by their library's own path")
    elseif(name MATCHES "^Game/")
      list(APPEND broken "${where}: spelled \"Game/...\": include it as \"layer/area/X.h\"")
    elseif(name MATCHES "^(model|ui|features)/([^/]+)/")
      set(used "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
      if(NOT used IN_LIST AREA_ALLOWED)
        list(APPEND broken "${where}: ${used} is not named in the USES of ${AREA_NAME}")
      endif()
    elseif(name MATCHES "^shell/")
      if(NOT "shell" IN_LIST AREA_ALLOWED)
        list(APPEND broken "${where}: the shell is above every area")
      endif()
    elseif(name IN_LIST PELK_HEADERS)
      if(NOT "pelk" IN_LIST AREA_ALLOWED)
        list(APPEND broken "${where}: a header of the publisher SDK, and ${AREA_NAME} does not name \"pelk\" in its USES")
      endif()
    elseif(name IN_LIST SERVICES_HEADERS)
      if(NOT "services" IN_LIST AREA_ALLOWED)
        list(APPEND broken "${where}: a header of the phone services, and ${AREA_NAME} does not name \"services\" in its USES")
      endif()
    endif()
  endforeach()
endforeach()

if(broken)
  list(LENGTH broken count)
  string(REPLACE ";" "\n  " text "${broken}")
  message(FATAL_ERROR "${AREA_NAME}: ${count} include(s) break the layering:\n  ${text}\n")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
