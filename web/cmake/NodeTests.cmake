# The tests of the Qt-free libraries in the browser build: the same test
# programs as on the desktop, compiled to WebAssembly and each run once under
# Node, so that the rules behave the same in the browser's WebAssembly.
# Included by tests/CMakeLists.txt and web/tests/CMakeLists.txt.

if(NOT TARGET gtest)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # The names find_package(GTest) gives (googletest makes some of them itself).
    foreach(lib gtest gtest_main gmock gmock_main)
        if(NOT TARGET GTest::${lib})
            add_library(GTest::${lib} ALIAS ${lib})
        endif()
    endforeach()
    find_program(IGATE_NODE NAMES node nodejs REQUIRED)
endif()

# For the test programs made in the including folder and below it.
add_link_options(-sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=1048576)

# One ctest test per program (the desktop lists each case; under Node each
# start costs a second). Node runs without its fetch, which this Emscripten
# would otherwise use to load the .wasm file.
function(gtest_discover_tests target)
    add_test(NAME ${target} COMMAND ${IGATE_NODE} --no-experimental-fetch $<TARGET_FILE:${target}>)
endfunction()
