# The browser build's settings for the whole tree (included by the top-level
# CMakeLists.txt when configured with emcmake).

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE MinSizeRel)
endif()

# Each event entry point catches what it did not expect and ends its work
# with a message: without this, Emscripten drops every catch and a throw
# stops the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Debian's header-only nlohmann-json, seen without the rest of /usr/include
# (Emscripten brings its own C and C++ headers): settings/ links this target.
find_path(IGATE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${IGATE_NLOHMANN_DIR}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/json-include
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/json-include)
