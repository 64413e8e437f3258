# Run by CTest before the tests (see client_add_test_executable): lists the
# tests of one GoogleTest program and registers them in batches, so that one
# process runs several tests of a suite one after the other.
#
# Why: a test process of a sanitized build pays about a second before its
# first test (the sanitizer runtime, the GL surface, the software driver's
# shader compiles), and for most tests that second is most of their cost.
# Every test passes alone, shuffled and in one process, so sharing a process
# within a suite changes no verdict; it only stops paying that second for
# each test.
#
# A batch holds up to BATCH tests of one suite, in the program's order, and is
# named "Suite[i/n]". A suite named in SOLO (heavy tests: whole walks, long
# fights) and every suite of a program with BATCH 1 keep one process per test
# under the test's own name. A failing batch prints which of its tests failed;
# run that one alone with the test program's --gtest_filter.
#
# Inputs (all -D or set before include): EXECUTABLE, CTEST_FILE, FILTER,
# BATCH, SOLO (a list), TIMEOUT (seconds per test), PROCESSORS,
# DISCOVERY_TIMEOUT.

function(client_gtest_write_batches)
  execute_process(
    COMMAND "${EXECUTABLE}" --gtest_list_tests "--gtest_filter=${FILTER}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result
    TIMEOUT ${DISCOVERY_TIMEOUT})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}\n${listing_errors}")
  endif()

  # The listing: "Suite." lines (maybe with "  # TypeParam = ...") each
  # followed by "  Test" lines (maybe with "  # GetParam() = ...").
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([^ #]+)")
      if(suite STREQUAL "")
        continue()
      endif()
      list(APPEND "tests_of_${suite_key}" "${suite}.${CMAKE_MATCH_1}")
    elseif(line MATCHES "^([^ #]+)\\.( *#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(MAKE_C_IDENTIFIER "${suite}" suite_key)
      list(APPEND suites "${suite}")
    endif()
  endforeach()

  set(script "")
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" suite_key)
    set(tests ${tests_of_${suite_key}})
    list(LENGTH tests count)
    set(size ${BATCH})
    list(FIND SOLO "${suite}" solo)
    if(NOT solo EQUAL -1 OR size LESS 1)
      set(size 1)
    endif()
    # Even batches: 9 tests in batches of 4 run as 3+3+3, not 4+4+1.
    math(EXPR batches "(${count} + ${size} - 1) / ${size}")
    set(first 0)
    foreach(index RANGE 1 ${batches})
      math(EXPR last "${count} * ${index} / ${batches} - 1")
      set(filter "")
      foreach(position RANGE ${first} ${last})
        list(GET tests ${position} test)
        string(APPEND filter ":${test}")
      endforeach()
      string(SUBSTRING "${filter}" 1 -1 filter)
      math(EXPR timeout "${TIMEOUT} * (${last} - ${first} + 1)")
      math(EXPR first "${last} + 1")
      # A test alone keeps its name and may report itself skipped; a skipped
      # test inside a batch cannot mark the batch, whose others did run.
      set(extra "")
      if(size EQUAL 1)
        set(name "${filter}")
        set(extra " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
      elseif(batches EQUAL 1)
        set(name "${suite}")
      else()
        set(name "${suite}[${index}/${batches}]")
      endif()
      string(APPEND script
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} PROCESSORS ${PROCESSORS}${extra})\n")
    endforeach()
  endforeach()
  file(WRITE "${CTEST_FILE}" "${script}")
endfunction()

client_gtest_write_batches()
