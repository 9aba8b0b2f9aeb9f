include(GNUInstallDirs)
install(TARGETS inklift inklift-recognize RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/inklift.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The entry of software centres and package tools.
install(FILES packaging/app.inklift.inklift.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/inklift.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/inklift.1 packaging/inklift-recognize.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Lets the capture command of a desktop shortcut start Inklift when it is not running yet.
# Written at install time, so it names the binary under the prefix actually installed to.
install(CODE [[
  set(service_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/dbus-1/services")
  file(MAKE_DIRECTORY "${service_dir}")
  file(WRITE "${service_dir}/app.inklift.Inklift.service"
       "[D-BUS Service]\nName=app.inklift.Inklift\nExec=${CMAKE_INSTALL_PREFIX}/bin/inklift\n")
  message(STATUS "Installing: ${service_dir}/app.inklift.Inklift.service")
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inklift)
set(CPACK_PACKAGE_CONTACT "Inklift developers <dev@inklift.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn text on the screen into editable, copyable text")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tesseract-ocr-eng, tesseract-ocr-osd, sound-theme-freedesktop, libcanberra-pulse, libgtk-3-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, tesseract-ocr-fra, tesseract-ocr-ita, tesseract-ocr-deu, tesseract-ocr-spa, tesseract-ocr-por, tesseract-ocr-chi-sim, tesseract-ocr-chi-tra, tesseract-ocr-kor, tesseract-ocr-jpn, tesseract-ocr-rus, tesseract-ocr-ukr, tesseract-ocr-tha, tesseract-ocr-vie, tesseract-ocr-ara, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
include(CPack)
