# Fails the seed step when a fuzz program has no seed corpus: every name in
# FUZZERS (comma-separated) needs a folder with at least one file under ROOT.
#   cmake -DROOT=<corpus-root> -DFUZZERS=a,b -P check_seeds.cmake
string(REPLACE "," ";" names "${FUZZERS}")
set(missing "")
foreach(name IN LISTS names)
  file(GLOB seeds "${ROOT}/${name}/*")
  if(NOT seeds)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "fuzz programs without seeds (write them in seeds/MakeSeeds.cpp): ${missing}")
endif()
