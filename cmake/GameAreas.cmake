# The game's layering as a build fact. Each area folder of Classes/Game
# (model/<area>, ui/<area>, features/<area>, and the shell) is one static
# library whose public include path is a folder staged here in the build tree
# that holds nothing but a link <layer>/<area> to the area's sources. A file
# therefore finds "layer/area/X.h" only for its own area and the areas its
# target links (directly or through their public links): an include of a
# higher layer, of an area not declared, or spelled "Game/..." does not
# compile. The client core is staged the same way as "Common/".

set(CLIENT_STAGED_INCLUDES "${CMAKE_BINARY_DIR}/include" CACHE INTERNAL "")

# client_stage_include(<target> <spelling> <source folder>)
# Gives <target> a public include root in which "<spelling>" names <source folder>.
function(client_stage_include target spelling folder)
  set(root "${CLIENT_STAGED_INCLUDES}/${target}")
  get_filename_component(parent "${root}/${spelling}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${root}/${spelling}")
    file(CREATE_LINK "${folder}" "${root}/${spelling}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# The libraries every game area is built on.
set(CLIENT_GAME_AREA_LIBS client::game_common client::engine_extensions client::client_platform
    client::engine_audio client::pelk client::client_services dep::jsoncpp dep::libxml2
    CACHE INTERNAL "")

# The headers of the publisher SDK and of the phone services, as a game file
# spells them (relative to their library's folder): an area includes them only
# if its USES names "pelk" or "services".
file(GLOB_RECURSE CLIENT_PELK_HEADERS RELATIVE "${PROJECT_SOURCE_DIR}/PELK" "${PROJECT_SOURCE_DIR}/PELK/*.h")
file(GLOB_RECURSE CLIENT_SERVICES_HEADERS RELATIVE "${PROJECT_SOURCE_DIR}/platform/linux/services"
     "${PROJECT_SOURCE_DIR}/platform/linux/services/*.h")
set_property(GLOBAL PROPERTY CLIENT_GAME_AREA_ORDER "")

# client_game_area(<layer> <area>|"" SOURCES ... [USES <layer>/<area>|pelk|services ...])
# The library game_<layer>_<area> (alias client::game_<layer>_<area>) of the
# area in the current folder. USES names the areas its files include, each of
# the same layer earlier in its declared order or of a layer below; they are
# linked publicly, since the area's headers include theirs. "pelk" and
# "services" name the publisher SDK's and the phone services' headers (every
# area links both). An area of headers only is an interface library.
#
# Linking publicly lets an area's files find the areas of its uses' uses too;
# a build step (cmake/CheckAreaIncludes.cmake) holds the area's own files to
# what its USES names, refuses an include holding "..", and writes
# <build>/game_areas/<library>.stamp. The order and the USES of every area are
# written to <build>/GameAreas.txt (client_game_areas_write()).
function(client_game_area layer area)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  if(area STREQUAL "")  # a layer of one library (the shell)
    set(name game_${layer})
    set(spelling ${layer})
  else()
    set(name game_${layer}_${area})
    set(spelling ${layer}/${area})
  endif()
  set(uses)
  set(allowed ${spelling})
  foreach(used IN LISTS ARG_USES)
    list(APPEND allowed ${used})
    if(used STREQUAL "pelk" OR used STREQUAL "services")
      continue()  # linked by every area (CLIENT_GAME_AREA_LIBS)
    endif()
    string(REPLACE "/" "_" used_target "${used}")
    # Areas are declared bottom first (each layer's add_subdirectory order),
    # so an area may only use one that already exists: a later area of its
    # own layer, or one of a higher layer, stops the configure.
    if(NOT TARGET game_${used_target})
      message(FATAL_ERROR "${layer}/${area}: USES ${used}, which is not declared before it "
                          "(an area uses only lower layers and earlier areas of its own layer)")
    endif()
    list(APPEND uses client::game_${used_target})
  endforeach()
  set(objects ${ARG_SOURCES})
  list(FILTER objects INCLUDE REGEX "\\.cpp$")
  if(objects)
    client_add_library(${name} SOURCES ${ARG_SOURCES}
      PUBLIC_DEPS ${uses} ${CLIENT_GAME_AREA_LIBS}
      PRIVATE_DEPS dep::crypto dep::gles)
    list(LENGTH objects count)
    if(count GREATER_EQUAL 25)
      client_precompile_headers(${name})
    endif()
  else()
    add_library(${name} INTERFACE ${ARG_SOURCES})
    add_library(client::${name} ALIAS ${name})
    target_link_libraries(${name} INTERFACE ${uses} ${CLIENT_GAME_AREA_LIBS})
  endif()
  client_stage_include(${name} "${spelling}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_GAME_AREAS_${layer} ${name})
  string(REPLACE ";" " " uses_line "${ARG_USES}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_GAME_AREA_ORDER "${spelling}:${uses_line}")

  # The build step that checks the area's own includes against its USES.
  set(checks "${CMAKE_BINARY_DIR}/game_areas")
  file(GLOB_RECURSE own CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(CONFIGURE OUTPUT "${checks}/${name}.cmake" @ONLY CONTENT
"set(AREA_NAME \"${spelling}\")
set(AREA_DIR \"${CMAKE_CURRENT_SOURCE_DIR}\")
set(AREA_ROOT \"${PROJECT_SOURCE_DIR}\")
set(AREA_ALLOWED \"${allowed}\")
set(PELK_HEADERS \"${CLIENT_PELK_HEADERS}\")
set(SERVICES_HEADERS \"${CLIENT_SERVICES_HEADERS}\")
")
  add_custom_command(OUTPUT "${checks}/${name}.stamp"
    COMMAND ${CMAKE_COMMAND} -DAREA_FILE=${checks}/${name}.cmake -DSTAMP=${checks}/${name}.stamp
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckAreaIncludes.cmake"
    DEPENDS ${own} "${checks}/${name}.cmake" "${PROJECT_SOURCE_DIR}/cmake/CheckAreaIncludes.cmake"
    COMMENT "Checking the includes of ${spelling} against its USES"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS "${checks}/${name}.stamp")
  add_dependencies(${name} ${name}_includes)
endfunction()

# client_game_areas_write(): writes <build>/GameAreas.txt, one line an area in
# the declared order (bottom first), "<layer>/<area>: <USES ...>" (the shell's
# spelling is "shell"), for the layering test to read.
function(client_game_areas_write)
  get_property(order GLOBAL PROPERTY CLIENT_GAME_AREA_ORDER)
  string(REPLACE ";" "\n" text "${order}")
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/GameAreas.txt" CONTENT "${text}\n" @ONLY)
endfunction()

# client_game_layer(<layer>): the interface library client::game_<layer> of
# every area of <layer> declared so far (for programs, tests and tools).
function(client_game_layer layer)
  get_property(areas GLOBAL PROPERTY CLIENT_GAME_AREAS_${layer})
  add_library(game_${layer} INTERFACE)
  add_library(client::game_${layer} ALIAS game_${layer})
  target_link_libraries(game_${layer} INTERFACE ${areas})
endfunction()
