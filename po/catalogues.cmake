# The translations: every po/<code>.po is checked and compiled by msgfmt into
# BUILD/share/locale/<code>/LC_MESSAGES/plinthar-rails.mo, where the game finds it beside the program
# (installed: ../share/locale from bin). The long pseudo-language en@long is made from the template.
find_program(PLINTHAR_MSGFMT msgfmt REQUIRED)
find_program(PLINTHAR_MSGEN msgen REQUIRED)
find_program(PLINTHAR_MSGFILTER msgfilter REQUIRED)
find_program(PLINTHAR_SED sed REQUIRED)

set(PLINTHAR_LOCALE_DIR ${CMAKE_BINARY_DIR}/share/locale)
file(GLOB PLINTHAR_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(PLINTHAR_CATALOGUES)
foreach(po ${PLINTHAR_PO_FILES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${PLINTHAR_LOCALE_DIR}/${code}/LC_MESSAGES/plinthar-rails.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PLINTHAR_LOCALE_DIR}/${code}/LC_MESSAGES
    COMMAND ${PLINTHAR_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} translation")
  list(APPEND PLINTHAR_CATALOGUES ${mo})
endforeach()

set(long_dir ${PLINTHAR_LOCALE_DIR}/en@long/LC_MESSAGES)
set(long_po ${CMAKE_BINARY_DIR}/po/en@long.po)
add_custom_command(
  OUTPUT ${long_dir}/plinthar-rails.mo ${long_po}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${long_dir} ${CMAKE_BINARY_DIR}/po
  COMMAND ${CMAKE_COMMAND} -DPOT=${CMAKE_SOURCE_DIR}/po/plinthar-rails.pot -DSED_SCRIPT=${CMAKE_SOURCE_DIR}/po/long.sed
          -DOUT=${long_po} -DMO=${long_dir}/plinthar-rails.mo -DMSGEN=${PLINTHAR_MSGEN}
          -DMSGFILTER=${PLINTHAR_MSGFILTER} -DMSGFMT=${PLINTHAR_MSGFMT} -DSED=${PLINTHAR_SED}
          -P ${CMAKE_SOURCE_DIR}/po/make_long.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/po/plinthar-rails.pot ${CMAKE_SOURCE_DIR}/po/long.sed ${CMAKE_SOURCE_DIR}/po/make_long.cmake
  COMMENT "Making the long pseudo-language")
list(APPEND PLINTHAR_CATALOGUES ${long_dir}/plinthar-rails.mo)
add_custom_target(catalogues ALL DEPENDS ${PLINTHAR_CATALOGUES})
