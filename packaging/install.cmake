# Installing the desktop game like any Linux game (GNUInstallDirs): the program in bin/, its
# content and font in share/goingup/, a menu entry, hicolor icons made from our own icon art,
# AppStream metainfo and the licences. `make deb` packs the same files with CPack.
set(GOINGUP_APP_ID io.goingup.GoingUp)
set(goingup_icon_svg ${PROJECT_SOURCE_DIR}/assets/sprites/ui/app_icon.svg)
set(goingup_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/goingup)

# `install` builds only what it installs, not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS goingup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${GOINGUP_DATA_INSTALL_DIR}/assets
  PATTERN "*.md" EXCLUDE)
if(TARGET goingup_font)
  install(FILES ${CMAKE_BINARY_DIR}/fonts/goingup.otf DESTINATION ${GOINGUP_DATA_INSTALL_DIR}/fonts)
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/goingup.desktop.in
  ${CMAKE_BINARY_DIR}/packaging/${GOINGUP_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/goingup.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${GOINGUP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${GOINGUP_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${GOINGUP_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons: the SVG as it is, and PNGs rasterised from it at build time (librsvg's tool).
install(FILES ${goingup_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${GOINGUP_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(goingup_icon_pngs)
  foreach(size 48 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${GOINGUP_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${goingup_icon_svg}
      DEPENDS ${goingup_icon_svg}
      VERBATIM)
    list(APPEND goingup_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(goingup_icons ALL DEPENDS ${goingup_icon_pngs})
else()
  message(WARNING "rsvg-convert (Debian librsvg2-bin) not found: no PNG icons are installed")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${goingup_doc_dir} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/licenses/OFL-1.1.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${goingup_doc_dir})

# `make deb`: a Debian package of the same install, its Depends found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME goingup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Going Up developers <games@goingup.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_DESCRIPTION}\n\
 Ride an elevator through twenty floors. On each floor an old woman walks towards the\n\
 open doors while a 30-second countdown runs: buy items with coins and use them on her,\n\
 answer her quiz, tap fast, steer and swat before the doors close.")
set(CPACK_STRIP_FILES ON)
include(CPack)
