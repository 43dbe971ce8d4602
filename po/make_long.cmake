# Makes the long pseudo-language from the template: cmake -DPOT=... -DSED_SCRIPT=... -DOUT=<po> -DMO=<mo>
# -DMSGEN=... -DMSGFILTER=... -DMSGFMT=... -DSED=... -P make_long.cmake
file(READ ${POT} pot)
string(REPLACE "nplurals=INTEGER; plural=EXPRESSION;" "nplurals=2; plural=(n != 1);" pot "${pot}")
string(REPLACE "\"Content-Type:"
       "\"PO-Revision-Date: 2027-01-01 00:00+0000\\n\"\n\"Last-Translator: made by make_long.cmake\\n\"\n\"Language-Team: none\\n\"\n\"Language: en@long\\n\"\n\"Content-Type:"
       pot "${pot}")
file(WRITE ${OUT}.pot "${pot}")
foreach(step
    "${MSGEN};-o;${OUT}.en;${OUT}.pot"
    "${MSGFILTER};--keep-header;-i;${OUT}.en;-o;${OUT};${SED};-f;${SED_SCRIPT}"
    "${MSGFMT};--check;-o;${MO};${OUT}")
  execute_process(COMMAND ${step} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "making the long pseudo-language failed at: ${step}")
  endif()
endforeach()
