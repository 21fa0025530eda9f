# Installs the build tree into a fresh prefix and compares what lands there
# with the files a user's system should get: the two programs, the login
# test's network part, the desktop entry, the icon at every size, the
# metainfo, the man pages and the package documents; nothing of the tests,
# benchmarks, fuzzers or build tools. Then the desktop entry's Exec and Icon
# must resolve inside that prefix, the metainfo must carry the project's
# version, and the installed program must find its network part.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -DNETWORK_MODULE_DIR=... -P check_install.cmake
foreach(var BUILD_DIR PREFIX VERSION NETWORK_MODULE_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_install.cmake needs -D${var}=...")
    endif()
endforeach()

set(app_id org.example.IgateConfig)
set(expected
    bin/igate-config
    bin/igate-sim
    ${NETWORK_MODULE_DIR}/igate-config-network.so
    share/applications/${app_id}.desktop
    share/doc/igate-config/changelog.gz
    share/doc/igate-config/copyright
    share/icons/hicolor/scalable/apps/${app_id}.svg
    share/man/man1/igate-config.1.gz
    share/man/man1/igate-sim.1.gz
    share/metainfo/${app_id}.metainfo.xml)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${app_id}.png)
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(extra ${installed})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
    list(JOIN missing "\n  " missing)
    list(JOIN extra "\n  " extra)
    message(FATAL_ERROR "install tree differs\nmissing:\n  ${missing}\nnot expected:\n  ${extra}")
endif()

foreach(program igate-config igate-sim)
    file(READ ${PREFIX}/bin/${program} head LIMIT 4 HEX)
    execute_process(COMMAND test -x ${PREFIX}/bin/${program} RESULT_VARIABLE not_executable)
    if(NOT head STREQUAL "7f454c46" OR not_executable)
        message(FATAL_ERROR "bin/${program} is not an executable program")
    endif()
endforeach()

file(STRINGS ${PREFIX}/share/applications/${app_id}.desktop exec REGEX "^Exec=")
file(STRINGS ${PREFIX}/share/applications/${app_id}.desktop icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS ${PREFIX}/bin/${exec})
    message(FATAL_ERROR "the desktop entry runs '${exec}', which is not installed in bin/")
endif()
if(NOT icon STREQUAL app_id)
    message(FATAL_ERROR "the desktop entry's icon '${icon}' is not the installed ${app_id}")
endif()

file(READ ${PREFIX}/share/metainfo/${app_id}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
    message(FATAL_ERROR "the metainfo's release is not version ${VERSION}")
endif()
if(metainfo MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "the metainfo has an unfilled placeholder: ${CMAKE_MATCH_0}")
endif()
# The installed program loads its network part from the installed folder: a
# login test against a port nobody listens on finds no connection (instead of
# saying its network part did not load).
file(WRITE ${PREFIX}/aprs.json [[{"wifi_ssid": "HamShack", "wifi_password": "wifi-secret",
  "aprs_server": "127.0.0.1", "aprs_port": "9", "aprs_login": "N0CALL-10",
  "aprs_passcode": "13023", "aprs_filter": "m/50", "max_packets": "20"}]])
execute_process(COMMAND ${PREFIX}/bin/igate-config aprs-test ${PREFIX}/aprs.json --seconds 1
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said)
file(REMOVE ${PREFIX}/aprs.json)
if(NOT said MATCHES "No connection to 127.0.0.1 port 9")
    message(FATAL_ERROR "the installed aprs-test did not try the server (${result}):\n${said}")
endif()
message(STATUS "install tree as expected: ${PREFIX}")
