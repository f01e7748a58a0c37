# The browser build's dependencies. find_package and pkg-config would hand em++ the host's /usr/include,
# whose C library headers shadow Emscripten's own, so the header-only libraries are taken from the
# Debian packages through a folder that holds only them.
set(LL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${LL_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/deps.sh web installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${LL_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LL_WEB_INCLUDE})
add_library(ll_stb INTERFACE)
target_include_directories(ll_stb SYSTEM INTERFACE ${LL_WEB_INCLUDE}/stb)
# One thread: a page served from any static host has no SharedArrayBuffer.
add_library(Threads::Threads INTERFACE IMPORTED)
