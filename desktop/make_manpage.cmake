# Writes the game's manual page (roff, one of the manual's games pages, man6) from the program's own
# help, so the page never falls behind the options: `plinthar-rails --help`, then `--help` of every command it lists.
#   cmake -DEXE=path/to/plinthar-rails -DVERSION=x.y.z -DOUT=plinthar-rails.6 -P make_manpage.cmake

# Text as roff shows it: backslashes and hyphens escaped, and a line never starting with a control dot
# or quote.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run_help out)
  execute_process(COMMAND "${EXE}" ${ARGN} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "make_manpage: `${EXE} ${ARGN} --help` failed (${rc}): ${err}")
  endif()
  set(${out} "${help}" PARENT_SCOPE)
endfunction()

# Reads one help text: its first line (what the program or command does), its options as roff
# paragraphs, and the names of the commands it lists.
function(parse_help help about_out options_out commands_out)
  set(about "")
  set(options "")
  set(commands "")
  set(section "")
  set(term "")
  set(text "")
  set(notes "")
  string(APPEND help "\n")
  while(NOT help STREQUAL "")
    string(FIND "${help}" "\n" nl)
    string(SUBSTRING "${help}" 0 ${nl} line)
    math(EXPR next "${nl} + 1")
    string(SUBSTRING "${help}" ${next} -1 help)
    string(STRIP "${line}" stripped)
    # an option's paragraph ends at the next option, a blank line or a heading
    if(NOT term STREQUAL "" AND (line MATCHES "^  [^ ]" OR stripped STREQUAL "" OR line MATCHES "^[^ ]"))
      if(notes)
        list(JOIN notes "; " notes)
        roff_text(" (${notes})" notes)
        string(APPEND text "${notes}")
      endif()
      string(APPEND options "${term}${text}\n")
      set(term "")
      set(text "")
      set(notes "")
    endif()
    if(about STREQUAL "")
      set(about "${stripped}")
    elseif(line MATCHES "^([A-Za-z]+):$")
      set(section "${CMAKE_MATCH_1}")
    elseif(section STREQUAL "Options" AND line MATCHES "^  (-[^ ]*)(.*)$")
      # "  --seconds TEXT=5 Excludes: --frames     What it does": the names, the value, the rest
      set(names "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
      string(FIND "${rest}" "  " gap)
      if(gap EQUAL -1)
        set(value "${rest}")
        set(said "")
      else()
        string(SUBSTRING "${rest}" 0 ${gap} value)
        string(SUBSTRING "${rest}" ${gap} -1 said)
      endif()
      string(STRIP "${value}" value)
      string(STRIP "${said}" said)
      # what CLI11 says after the value becomes a note at the end of the text
      set(excludes "")
      if(value MATCHES "^(.*) Excludes: (.*)$")
        set(value "${CMAKE_MATCH_1}")
        set(excludes "not with ${CMAKE_MATCH_2}")
      endif()
      if(value MATCHES "^([^=]*)=(.*)$")
        set(value "${CMAKE_MATCH_1}")
        list(APPEND notes "default: ${CMAKE_MATCH_2}")
      endif()
      if(excludes)
        list(APPEND notes "${excludes}")
      endif()
      string(REPLACE "," ";" names "${names}")
      set(shown "")
      foreach(name IN LISTS names)
        roff_text("${name}" name)
        if(NOT shown STREQUAL "")
          string(APPEND shown ", ")
        endif()
        string(APPEND shown "\\fB${name}\\fR")
      endforeach()
      if(NOT value STREQUAL "")
        roff_text("${value}" value)
        string(APPEND shown " \\fI${value}\\fR")
      endif()
      roff_text("${said}" said)
      set(term ".TP\n${shown}\n")
      set(text "${said}")
    elseif(NOT term STREQUAL "" AND line MATCHES "^   ")
      # the option's text, carried on from the line before (a long name pushes it to the next line)
      roff_text("${stripped}" more)
      if(text STREQUAL "")
        set(text "${more}")
      else()
        string(APPEND text " ${more}")
      endif()
    elseif(section STREQUAL "Subcommands" AND line MATCHES "^  ([a-z][a-z-]*) ")
      list(APPEND commands "${CMAKE_MATCH_1}")
    endif()
  endwhile()
  if(about STREQUAL "" OR options STREQUAL "")
    message(FATAL_ERROR "make_manpage: the help text has no description or no options:\n${help}")
  endif()
  set(${about_out} "${about}" PARENT_SCOPE)
  set(${options_out} "${options}" PARENT_SCOPE)
  set(${commands_out} "${commands}" PARENT_SCOPE)
endfunction()

run_help(help)
parse_help("${help}" about options commands)
# "Plinthar Rails: steer the train, ..." names the game, then says what it is
string(REGEX REPLACE "^[^:]*: *" "" summary "${about}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
roff_text("${summary}" summary)
roff_text("${about}" about)

set(page ".\\\" The manual page of plinthar-rails, made from its --help by make_manpage.cmake.\n")
string(APPEND page ".TH PLINTHAR\\-RAILS 6 \"\" \"plinthar\\-rails ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\nplinthar\\-rails \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B plinthar\\-rails\n[\\fIOPTIONS\\fR]\n")
foreach(command IN LISTS commands)
  roff_text("${command}" name)
  string(APPEND page ".br\n.B plinthar\\-rails ${name}\n[\\fIOPTIONS\\fR]\n")
endforeach()
string(APPEND page ".SH DESCRIPTION\n${about}\n.PP\n"
       "You steer a little train across a board; it drives on its own and turns at once. Number blocks "
       "of a doubling ladder (2, 4, 8 ... 2048) appear on the board. Drive into one and it joins the train "
       "as a new wagon, or doubles the tail wagon when that holds the same number; equal neighbouring "
       "wagons then merge. Reach the level's target number on any wagon to win. Leave the board, hit an "
       "obstacle or run into your own train, and the level starts again.\n.PP\n"
       "Without \\fB\\-\\-headless\\fR the game plays in a window: drag with the mouse or a finger, or use "
       "the arrow keys, W A S D or a game controller to steer; P pauses, M turns the sound on or off, "
       "F11 toggles fullscreen and Escape opens the settings. With \\fB\\-\\-headless\\fR it plays the same "
       "game without a window, driven by an input script, writing a trace and a state file.\n")
string(APPEND page ".SH OPTIONS\n${options}")
if(commands)
  string(APPEND page ".SH COMMANDS\n")
  foreach(command IN LISTS commands)
    run_help(command_help ${command})
    parse_help("${command_help}" command_about command_options command_commands)
    roff_text("${command}" name)
    roff_text("${command_about}" command_about)
    string(APPEND page ".SS \"plinthar\\-rails ${name} [OPTIONS]\"\n${command_about}\n${command_options}")
  endforeach()
endif()
string(APPEND page
       ".SH FILES\n"
       ".TP\n.I ~/.local/share/plinthar/plinthar\\-rails/\n"
       "The window's data folder (\\fB\\-\\-data\\-dir\\fR gives another): \\fIprefs.json\\fR (progress and "
       "settings), \\fIplinthar\\-rails.log\\fR (the log of the last runs, then \\fI.1\\fR to \\fI.4\\fR), "
       "\\fIevents.jsonl\\fR (the analytics events the game would send) and \\fIplinthar\\-rails.lock\\fR "
       "(held while a game plays from the folder).\n"
       ".SH EXIT STATUS\n"
       "0 when the game or the run went well; 2 for a bad option, input script, data folder or level "
       "catalogue (one message names it, and nothing runs); 1 when the run could not write its trace or "
       "state whole, or its last change of the preferences could not be saved; \\fBcheck\\-levels\\fR exits with 1 "
       "for a level it finds wanting (see its description above).\n")
file(WRITE "${OUT}" "${page}")
