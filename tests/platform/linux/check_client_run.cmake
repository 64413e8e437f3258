# Runs the client program for one case and checks what it did.
#   cmake -DCLIENT=<program> -DCASE=<save|tall|windowed|no-egl|save-fails|save-target|save-mode|data-folder|bad-size-frames|bad-walk|bad-option|settings>
#         -DWORK_DIR=<dir> -P this
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(png "${WORK_DIR}/last.png")
# The client's data folder (made at start) lies in the work folder, not in $HOME.
set(data_dir "${WORK_DIR}/data/client")
set(ENV{CLIENT_DATA_DIR} "${data_dir}/")

# Big-endian 32-bit value of the 4 bytes at `offset` of the file.
function(read_be32 file offset out)
  file(READ "${file}" hex OFFSET ${offset} LIMIT 4 HEX)
  math(EXPR value "0x${hex}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(expect_png width height)
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "no PNG was written at ${png}")
  endif()
  file(READ "${png}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "not a PNG file (signature ${signature})")
  endif()
  read_be32("${png}" 16 w)
  read_be32("${png}" 20 h)
  if(NOT w EQUAL ${width} OR NOT h EQUAL ${height})
    message(FATAL_ERROR "PNG is ${w}x${h}, expected ${width}x${height}")
  endif()
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${what}\" in:\n${text}")
  endif()
endfunction()

if(CASE STREQUAL "save")
  execute_process(COMMAND "${CLIENT}" --headless --frames 3 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_in("${out}" "client: 3 frames drawn (headless, 640x960)")
  expect_png(640 960)
elseif(CASE STREQUAL "tall")
  execute_process(COMMAND "${CLIENT}" --size 640x1136 --frames 2 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_png(640 1136)
elseif(CASE STREQUAL "windowed")
  # A window on a private X server: its last frame is read back before the swap.
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "xvfb-run is missing (scripts/install-deps.sh installs it)")
  endif()
  # No suppression file: the sanitizer build of the client carries its own.
  execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1024x1280x24"
                          "${CLIENT}" --windowed --frames 4 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_in("${out}" "client: 4 frames drawn (windowed, 640x960)")
  expect_png(640 960)
elseif(CASE STREQUAL "no-egl")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env
                          __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json
                          "${CLIENT}" --frames 2 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "client succeeded without any EGL implementation\n${out}\n${err}")
  endif()
  if(NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "client did not exit normally: ${status}\n${out}\n${err}")
  endif()
  expect_in("${err}" "no EGL display or OpenGL ES 2.0 context")
  if(EXISTS "${png}")
    message(FATAL_ERROR "a PNG was written although nothing was drawn")
  endif()
elseif(CASE STREQUAL "save-fails")
  # Frames that cannot be written whole (a 2 KiB file size limit; the limit's
  # signal ignored so the write itself fails): an existing file keeps its
  # bytes and no temporary file is left beside it.
  file(WRITE "${png}" "the previous frame")
  execute_process(COMMAND bash -c "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\""
                          "${CLIENT}" --headless --frames 2 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "client reported success for a frame it could not write\n${out}\n${err}")
  endif()
  expect_in("${err}" "client: could not write ${png}")
  file(READ "${png}" kept)
  if(NOT kept STREQUAL "the previous frame")
    message(FATAL_ERROR "the existing file was changed by the failed save")
  endif()
  file(GLOB leftovers "${WORK_DIR}/last.png?*")
  if(leftovers)
    message(FATAL_ERROR "temporary files were left behind: ${leftovers}")
  endif()
  # The same run without the limit replaces the file with the frame.
  execute_process(COMMAND "${CLIENT}" --headless --frames 2 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_png(640 960)
elseif(CASE STREQUAL "save-target")
  # The frame replaces only a regular file or nothing: a pipe or a link at the
  # path is left as it was, with a clear error and a failed exit.
  set(pipe_path "${WORK_DIR}/pipe.png")
  set(link_path "${WORK_DIR}/link.png")
  execute_process(COMMAND mkfifo "${pipe_path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mkfifo failed")
  endif()
  file(WRITE "${WORK_DIR}/linked.txt" "the linked file")
  file(CREATE_LINK "${WORK_DIR}/linked.txt" "${link_path}" SYMBOLIC)
  foreach(target IN ITEMS "${pipe_path}" "${link_path}")
    execute_process(COMMAND "${CLIENT}" --headless --frames 1 --save-frame "${target}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0)
      message(FATAL_ERROR "client reported success writing over ${target}\n${out}\n${err}")
    endif()
    expect_in("${out}${err}" "${target} is not a regular file")
    expect_in("${err}" "client: could not write ${target}")
  endforeach()
  execute_process(COMMAND stat -c %F "${pipe_path}" OUTPUT_VARIABLE kind OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT kind STREQUAL "fifo")
    message(FATAL_ERROR "the pipe became a ${kind}")
  endif()
  if(NOT IS_SYMLINK "${link_path}")
    message(FATAL_ERROR "the link was replaced")
  endif()
  file(READ "${WORK_DIR}/linked.txt" kept)
  if(NOT kept STREQUAL "the linked file")
    message(FATAL_ERROR "the linked file was changed")
  endif()
  file(GLOB leftovers "${WORK_DIR}/*.png?*")
  if(leftovers)
    message(FATAL_ERROR "temporary files were left behind: ${leftovers}")
  endif()
elseif(CASE STREQUAL "save-mode")
  # A private frame file stays private when a new frame replaces it.
  file(WRITE "${png}" "the previous frame")
  file(CHMOD "${png}" PERMISSIONS OWNER_READ OWNER_WRITE)
  execute_process(COMMAND "${CLIENT}" --headless --frames 1 --save-frame "${png}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_png(640 960)
  execute_process(COMMAND stat -c %a "${png}" OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "600")
    message(FATAL_ERROR "the replaced frame has mode ${mode}, expected 600")
  endif()
elseif(CASE STREQUAL "data-folder")
  # The data folder the client creates is the user's alone, whatever the umask.
  execute_process(COMMAND bash -c "umask 000; exec \"$0\" \"$@\"" "${CLIENT}" --headless --frames 1
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  execute_process(COMMAND stat -c %a "${data_dir}" OUTPUT_VARIABLE mode
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT mode STREQUAL "700")
    message(FATAL_ERROR "the data folder ${data_dir} has mode '${mode}', expected 700")
  endif()
elseif(CASE MATCHES "^bad-")
  # Each bad command line, as "arguments separated by spaces|what the error
  # names". Every line starts the client, so the lines come in three groups,
  # a test each: the frame's size and count, the walk's options, and unknown
  # options and missing values (with the help text).
  if(CASE STREQUAL "bad-size-frames")
    set(bad_lines "--size 100x100|--size" "--size 640x960x2|--size" "--frames 0|--frames"
                  "--frames -3|--frames" "--frames 12abc|--frames" "--frames|needs a value")
  elseif(CASE STREQUAL "bad-walk")
    set(bad_lines "--walk|needs a value" "--shots ${WORK_DIR}/shots|--shots needs --walk"
                  "--walk ${WORK_DIR}/missing-walk.txt|missing-walk.txt: cannot be read"
                  "--screen-check strict|is not report or fail" "--screen-check|needs a value"
                  "--screen-check fail|--screen-check needs --walk"
                  "--explore ${WORK_DIR}/login.txt|--explore needs --shots"
                  "--explore a.txt --walk b.txt --shots ${WORK_DIR}/shots|--explore and --walk exclude each other"
                  "--explore ${WORK_DIR}/missing-login.txt --shots ${WORK_DIR}/shots|missing-login.txt: cannot be read"
                  "--explore-taps 0|is not a positive number" "--explore-seed x|is not a positive number"
                  "--explore-replay|--explore-replay needs --explore")
  elseif(CASE STREQUAL "bad-option")
    set(bad_lines "--save-frame|needs a value" "--fullscreen|unknown option")
  else()
    message(FATAL_ERROR "unknown case ${CASE}")
  endif()
  foreach(line IN LISTS bad_lines)
    string(FIND "${line}" "|" bar)
    string(SUBSTRING "${line}" 0 ${bar} arguments)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${line}" ${bar} -1 expected)
    separate_arguments(parts UNIX_COMMAND "${arguments}")
    execute_process(COMMAND "${CLIENT}" ${parts}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 2)
      message(FATAL_ERROR "\"${parts}\": expected exit status 2, got ${status}\n${out}\n${err}")
    endif()
    expect_in("${err}" "${expected}")
  endforeach()
  if(CASE STREQUAL "bad-option")
    execute_process(COMMAND "${CLIENT}" --help RESULT_VARIABLE status OUTPUT_VARIABLE out)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "--help exited with ${status}")
    endif()
    expect_in("${out}" "--save-frame PATH")
    expect_in("${out}" "--walk FILE")
  endif()
elseif(CASE STREQUAL "settings")
  # A settings file that is not JSON: one error line naming it, the defaults
  # stay and the run goes on. CLIENT_SETTINGS names the file when --settings
  # does not.
  file(WRITE "${WORK_DIR}/bad.json" "{\"wifi\": tru }")
  execute_process(COMMAND "${CLIENT}" --headless --frames 2 --settings "${WORK_DIR}/bad.json"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_in("${err}" "settings: ${WORK_DIR}/bad.json: not JSON: Line 1, Column")
  # Without a network the alert is printed and, with nobody to answer, its
  # last button ends the run before the engine starts.
  file(WRITE "${WORK_DIR}/offline.json" "{\"reachable\": false}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "CLIENT_SETTINGS=${WORK_DIR}/offline.json"
                          "${CLIENT}" --headless --frames 2
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "client exited with ${status}\n${out}\n${err}")
  endif()
  expect_in("${out}" "alert: [] 请检测网络是否正确 [重试] [取消]")
  expect_in("${out}" "taking \"取消\"")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
