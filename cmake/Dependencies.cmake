# Every Debian package the project uses is wrapped here once as an imported
# target named dep::<name>. Nothing is downloaded at configure time; run
# scripts/install-deps.sh when something is missing.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# client_pkg(<name> <pkg-config module>...): dep::<name> from pkg-config.
function(client_pkg name)
  pkg_check_modules(CLIENT_PKG_${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(dep::${name} ALIAS PkgConfig::CLIENT_PKG_${name})
endfunction()

find_package(ZLIB REQUIRED)
add_library(dep::zlib ALIAS ZLIB::ZLIB)

client_pkg(tinyxml2 tinyxml2)
client_pkg(minizip minizip)

find_path(UTHASH_INCLUDE_DIR uthash.h REQUIRED)
add_library(dep_uthash INTERFACE)
target_include_directories(dep_uthash SYSTEM INTERFACE ${UTHASH_INCLUDE_DIR})
add_library(dep::uthash ALIAS dep_uthash)

client_pkg(egl egl)
client_pkg(gles glesv2)
client_pkg(sdl2 sdl2)
client_pkg(curl libcurl)
client_pkg(openal openal)
client_pkg(sndfile sndfile)
client_pkg(tiff libtiff-4)
# SDL2, libcurl, OpenAL, libsndfile and libtiff are opened by the programs
# when first needed, not linked (SdlLibrary, CurlLibrary, AudioLibraries,
# TiffLibrary): their targets below give their headers alone. The tests that
# call them directly link dep::<name>.
foreach(name sdl2 curl openal sndfile tiff)
  add_library(dep_${name}_headers INTERFACE)
  get_target_property(dirs PkgConfig::CLIENT_PKG_${name} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(flags PkgConfig::CLIENT_PKG_${name} INTERFACE_COMPILE_OPTIONS)
  if(dirs)
    target_include_directories(dep_${name}_headers SYSTEM INTERFACE ${dirs})
  endif()
  if(flags)
    target_compile_options(dep_${name}_headers INTERFACE ${flags})
  endif()
  add_library(dep::${name}_headers ALIAS dep_${name}_headers)
endforeach()
client_pkg(png libpng)
client_pkg(jpeg libjpeg)
client_pkg(webp libwebp)
client_pkg(freetype freetype2)
client_pkg(fontconfig fontconfig)
client_pkg(crypto libcrypto)
client_pkg(libxml2 libxml-2.0)
client_pkg(jsoncpp jsoncpp)

if(CLIENT_BUILD_TESTS)
  find_package(GTest REQUIRED)
  client_pkg(nettle nettle)   # second AES Crypt implementation in the client-core tests
  client_pkg(x11 x11)         # a second X client in the windowed tests (focus moved by another window)
endif()
if(CLIENT_BUILD_TESTS OR CLIENT_BUILD_BENCHMARKS OR CLIENT_COMPILE_BENCHMARKS)
  client_pkg(ssl libssl)      # the loopback HTTPS test server (tests, benchmarks over it)
endif()
if(CLIENT_BUILD_BENCHMARKS OR CLIENT_COMPILE_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
