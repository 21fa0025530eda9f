# The Debian package, made by CPack (scripts/package.sh runs it). Its version
# is project()'s; dpkg-shlibdeps computes the dependencies from the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME igate-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The igate-config developers")
set(CPACK_PACKAGE_CONTACT "The igate-config developers <igate-config@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure an ESP32 APRS iGate over a serial port")
# Lines of the long description as a package manager shows them (under 80
# characters each; an empty string is a paragraph break).
set(description_lines
    "igate-config reads and writes the settings of an ESP32-based APRS iGate"
    "over its USB serial port: the Wi-Fi network name and password, the APRS-IS"
    "server, port, login and passcode, the filter for packets passed from the"
    "Internet to RF, and the most packets the iGate may send per minute."
    ""
    "It has a window for everyday use, iGate Config in the desktop's menu, and"
    "commands for scripts. The package also contains igate-sim, a simulated"
    "iGate on a pseudo-terminal for trying the program without a device.")
list(JOIN description_lines "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS man-db)
# Qt's own texts (dialog buttons, the file dialog) in the desktop's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
