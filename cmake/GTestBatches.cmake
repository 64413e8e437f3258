# Run by CTest before the tests (see client_add_test_executable): lists the
# tests of one GoogleTest program and registers them in batches, so that one
# process runs several tests one after the other.
#
# Why: a test process of a sanitized build pays about a second before its
# first test (the sanitizer runtime, the GL surface, the software driver's
# shader compiles), and for most tests that second is most of their cost.
# Every test passes alone, shuffled and in one process, so sharing a process
# changes no verdict; it only stops paying that second for each test.
#
# A batch holds up to BATCH tests and up to BUDGET milliseconds of them by the
# cost table (COSTS: "<program> <suite> <seconds a test>" lines, measured on
# two cores by scripts/test-costs.py; a suite it does not list counts a
# second a test), so that no batch comes near the time-out on a loaded
# machine. Whole suites, in the program's order, fill a batch named after
# them ("SuiteA+SuiteB"); a suite too large for one batch runs in even batches
# of its own, "Suite[i/n]". A suite named in SOLO (heavy tests whose times
# vary: whole walks, long fights) and every suite of a program with BATCH 1
# keep one process per test under the test's own name. A failing batch prints
# which of its tests failed; run that one alone with the test program's
# --gtest_filter.
#
# Inputs (all -D or set before include): EXECUTABLE, CTEST_FILE, FILTER,
# PROGRAM, COSTS, BUDGET, BATCH, SOLO (a list), TIMEOUT (seconds per test),
# PROCESSORS, DISCOVERY_TIMEOUT.

# Appends to "script" (in the caller's scope) the CTest entry <name> that
# runs <tests> in one process. SKIPPABLE: a test alone, which may report
# itself skipped; a skipped test inside a batch cannot mark the batch, whose
# others did run.
function(client_gtest_add_batch name tests)
  list(LENGTH tests count)
  string(REPLACE ";" ":" filter "${tests}")
  math(EXPR timeout "${TIMEOUT} * ${count}")
  set(extra "")
  if(ARGN STREQUAL "SKIPPABLE")
    set(extra " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} PROCESSORS ${PROCESSORS}${extra})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

# Writes the batch of whole suites being filled, if any, named after its
# suites ("SuiteA+SuiteB"), and starts an empty one.
macro(client_gtest_write_pack)
  if(NOT "${pack_tests}" STREQUAL "")
    string(REPLACE ";" "+" _pack_name "${pack_names}")
    client_gtest_add_batch("${_pack_name}" "${pack_tests}")
  endif()
  set(pack_names "")
  set(pack_tests "")
  set(pack_cost 0)
endmacro()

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

  # Seconds a test, per suite of this program, from the cost table; a suite
  # the table does not know counts a second a test. Kept in milliseconds.
  if(NOT "${COSTS}" STREQUAL "" AND EXISTS "${COSTS}")
    file(STRINGS "${COSTS}" cost_lines REGEX "^${PROGRAM} ")
    foreach(line IN LISTS cost_lines)
      if(line MATCHES "^[^ ]+ ([^ ]+) ([0-9]+)\\.([0-9][0-9])$")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" suite_key)
        math(EXPR "cost_of_${suite_key}" "${CMAKE_MATCH_2} * 1000 + ${CMAKE_MATCH_3} * 10")
      else()
        message(WARNING "${COSTS}: not \"<program> <suite> <seconds, two decimals>\": ${line}")
      endif()
    endforeach()
  endif()

  set(script "")
  # The batch being filled with whole suites: their names, tests and cost.
  set(pack_names "")
  set(pack_tests "")
  set(pack_cost 0)
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" suite_key)
    set(tests ${tests_of_${suite_key}})
    list(LENGTH tests count)
    set(each 1000)
    if(DEFINED "cost_of_${suite_key}")
      set(each ${cost_of_${suite_key}})
    endif()
    math(EXPR cost "${each} * ${count}")
    set(alone OFF)
    list(FIND SOLO "${suite}" solo)
    if(NOT solo EQUAL -1 OR BATCH LESS 2)
      set(alone ON)
    endif()
    # The suite joins the batch being filled while both fit; otherwise that
    # batch is written first.
    list(LENGTH pack_tests packed)
    math(EXPR packed_count "${packed} + ${count}")
    math(EXPR packed_cost "${pack_cost} + ${cost}")
    if(alone OR packed_count GREATER BATCH OR packed_cost GREATER BUDGET)
      client_gtest_write_pack()
    endif()
    if(alone)
      foreach(test IN LISTS tests)
        client_gtest_add_batch("${test}" "${test}" SKIPPABLE)
      endforeach()
    elseif(count GREATER BATCH OR cost GREATER BUDGET)
      # A suite too large for one batch runs alone in even batches: 9 tests
      # in batches of 4 run as 3+3+3, not 4+4+1.
      math(EXPR batches "(${count} + ${BATCH} - 1) / ${BATCH}")
      math(EXPR by_cost "(${cost} + ${BUDGET} - 1) / ${BUDGET}")
      if(by_cost GREATER batches)
        set(batches ${by_cost})
      endif()
      if(batches GREATER count)
        set(batches ${count})
      endif()
      set(first 0)
      foreach(index RANGE 1 ${batches})
        math(EXPR last "${count} * ${index} / ${batches} - 1")
        math(EXPR length "${last} - ${first} + 1")
        list(SUBLIST tests ${first} ${length} batch)
        if(batches EQUAL 1)
          set(name "${suite}")
        else()
          set(name "${suite}[${index}/${batches}]")
        endif()
        client_gtest_add_batch("${name}" "${batch}")
        math(EXPR first "${last} + 1")
      endforeach()
    else()
      list(APPEND pack_names "${suite}")
      list(APPEND pack_tests ${tests})
      math(EXPR pack_cost "${pack_cost} + ${cost}")
    endif()
  endforeach()
  client_gtest_write_pack()
  file(WRITE "${CTEST_FILE}" "${script}")
endfunction()

client_gtest_write_batches()
