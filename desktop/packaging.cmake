# Installing the game as a desktop game, and its Debian package (cpack -G DEB). Every path is relative
# to the install prefix: the program finds what it needs beside its own executable, so a staging folder
# plays as /usr does.
set(PLINTHAR_APP_ID io.plinthar.rails)

# the resources the program carries built in, as a level designer's copy to start from (--resources)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/plinthar-rails)
# the translations the build makes, when it makes any
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/locale DESTINATION share OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/plinthar-rails RENAME copyright)

# the manual page, from the program's own --help (compressed, as Debian keeps them)
set(PLINTHAR_MANPAGE ${CMAKE_BINARY_DIR}/man/plinthar-rails.6)
add_custom_command(
  OUTPUT ${PLINTHAR_MANPAGE} ${PLINTHAR_MANPAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:plinthar-rails> -DVERSION=${PROJECT_VERSION} -DOUT=${PLINTHAR_MANPAGE}
          -P ${CMAKE_SOURCE_DIR}/desktop/make_manpage.cmake
  COMMAND gzip -9 -n -k -f ${PLINTHAR_MANPAGE}
  DEPENDS plinthar-rails ${CMAKE_SOURCE_DIR}/desktop/make_manpage.cmake
  COMMENT "Writing the manual page from the program's help")
add_custom_target(plinthar_manpage ALL DEPENDS ${PLINTHAR_MANPAGE}.gz)
install(FILES ${PLINTHAR_MANPAGE}.gz DESTINATION share/man/man6)

# the desktop's entry, icons and software-centre listing belong to the window
if(PLINTHAR_WINDOWED)
  add_executable(rasterise_icon ${CMAKE_SOURCE_DIR}/desktop/rasterise_icon.cpp)
  target_link_libraries(rasterise_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  set(icon_svg ${CMAKE_SOURCE_DIR}/desktop/${PLINTHAR_APP_ID}.svg)
  set(icon_sizes 16 24 32 48 64 128 256 512)
  set(icon_pngs "")
  foreach(size IN LISTS icon_sizes)
    list(APPEND icon_pngs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${PLINTHAR_APP_ID}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icon_pngs}
    COMMAND rasterise_icon ${icon_svg} ${CMAKE_BINARY_DIR}/icons ${PLINTHAR_APP_ID} ${icon_sizes}
    DEPENDS rasterise_icon ${icon_svg}
    COMMENT "Drawing the icon at the desktop's sizes")
  add_custom_target(plinthar_icons ALL DEPENDS ${icon_pngs})
  foreach(size IN LISTS icon_sizes)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${PLINTHAR_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/${PLINTHAR_APP_ID}.desktop DESTINATION share/applications)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/${PLINTHAR_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${PLINTHAR_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${PLINTHAR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plinthar-rails)
set(CPACK_PACKAGE_VENDOR "The Plinthar Rails developers")
set(CPACK_PACKAGE_CONTACT "The Plinthar Rails developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "train puzzle: steer, eat the number blocks, merge the wagons")
set(CPACK_PACKAGE_DESCRIPTION
    "A casual action-puzzle game. You steer a little train across a board by swiping; number blocks of a
doubling ladder join it as wagons, and equal neighbouring wagons merge. Reach the level's target
number on any wagon to win.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# the libraries come from the programs' own links; the font is opened by name, so it is said here
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
