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
# Debian's libstb is built for the host, so the browser build compiles the one part it uses.
file(WRITE ${LL_WEB_INCLUDE}/StbTruetype.cpp "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(ll_stb STATIC ${LL_WEB_INCLUDE}/StbTruetype.cpp)
target_include_directories(ll_stb SYSTEM PUBLIC ${LL_WEB_INCLUDE}/stb)
# Size over speed, and no RTTI (nothing asks a type at run time). Exceptions stay on: a broken scene or
# save must reach its message through the loader's safety net rather than abort the page.
add_compile_options(-Oz -fno-rtti -fexceptions)
add_link_options(-Oz -fexceptions)

# One thread: a page served from any static host has no SharedArrayBuffer.
add_library(Threads::Threads INTERFACE IMPORTED)
