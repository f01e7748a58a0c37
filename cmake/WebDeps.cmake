# The browser build's dependencies. find_package and pkg-config would hand em++ the host's /usr/include,
# whose C library headers shadow Emscripten's own, so the header-only JSON library is taken from its
# Debian package through a folder that holds only it.
set(LL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${LL_WEB_INCLUDE})
foreach(dir nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/deps.sh web installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${LL_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LL_WEB_INCLUDE})
# Size over speed, the whole program optimised as one (it drops what no path reaches), and no RTTI
# (nothing asks a type at run time). No exceptions either: the scene's and the save's readers report
# every fault they find without throwing, so a broken file still gives its message in the page.
add_compile_options(-Oz -flto -fno-rtti -fno-exceptions)
add_link_options(-Oz -flto -fno-exceptions)

# One thread: a page served from any static host has no SharedArrayBuffer.
add_library(Threads::Threads INTERFACE IMPORTED)
