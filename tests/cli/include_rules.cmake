# Which part of the program may include which: the engine layer knows nothing of the game or of the
# faces, the game knows nothing of SDL, and the window face knows nothing of the game except through
# the one place that sets a game up (app/headless/game_setup.h) and the game's painters (app/looks/).
# Run with -DROOT=<source folder>.
set(problems "")

# `pattern` lists globs; a "/**" glob takes the folder's subfolders too. An optional fourth argument
# is a pattern of includes the rule lets through.
function(check_files pattern forbidden why)
  set(allowed "${ARGV3}")
  set(files "")
  foreach(p ${pattern})
    if(p MATCHES "/\\*\\*$")
      string(REGEX REPLACE "/\\*\\*$" "/*" p "${p}")
      file(GLOB_RECURSE found RELATIVE "${ROOT}" "${p}")
    else()
      file(GLOB found RELATIVE "${ROOT}" "${p}")
    endif()
    list(APPEND files ${found})
  endforeach()
  foreach(f ${files})
    file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "${forbidden}" AND NOT (allowed AND line MATCHES "${allowed}"))
        string(STRIP "${line}" line)
        set(problems "${problems}\n  ${f}: ${line} (${why})")
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

check_files("${ROOT}/platform/*.h;${ROOT}/platform/*.cpp" "[\"<](game|app)/|SDL"
            "the engine layer includes nothing of the game, the faces or SDL")
check_files("${ROOT}/platform/sdl/*" "[\"<](game|app)/" "the window layer includes nothing of the game or the program")
check_files("${ROOT}/game/**" "SDL|[\"<](app|platform/sdl)/" "the game includes nothing of a face")
check_files("${ROOT}/app/window/**;${ROOT}/app/cli.*;${ROOT}/app/main.cpp"
            "[\"<]game/" "the window face and the command line reach the game only through app/headless/game_setup.h")
check_files("${ROOT}/app/headless/**;${ROOT}/app/tools/**;${ROOT}/app/cli.*;${ROOT}/app/main.cpp"
            "SDL|[\"<]platform/sdl/|[\"<]app/(window|looks)/" "the headless face and the command line load nothing of the window"
            # what the window is asked to do: the command line reads it before the window's libraries load
            "[\"<]app/window/window_options\\.h[\">]")
check_files("${ROOT}/app/headless/**" "[\"<]app/tools/" "the tools are built on the headless face, never the other way")

if(problems)
  message(FATAL_ERROR "includes that break the layering:${problems}")
endif()

# The headless program does not even load the window's libraries (run with -DEXE=<plinthar-rails>).
if(EXE)
  execute_process(COMMAND readelf -d "${EXE}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${EXE}")
  endif()
  if(dynamic MATCHES "NEEDED[^\n]*SDL")
    message(FATAL_ERROR "plinthar-rails loads SDL at start; only plinthar-rails-window may")
  endif()
endif()
