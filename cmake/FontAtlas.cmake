# The font atlas, baked at build time so that the game neither spends a tenth of a second baking it at
# every start nor carries the TrueType code. ll_font (src/platform/font) reads the atlas; the baker
# (tools/font_baker) makes it.
set(LL_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The font text is drawn in")
set(LL_FONT_CODEPOINTS "" CACHE STRING "Code point ranges to bake, e.g. 32-126 (empty: ASCII, Latin-1, Cyrillic)")
set(LL_FONT_SIZE "" CACHE STRING "Pixel height of the baked glyphs (empty: the desktop's 48)")
set(LL_FONT_BAKER "" CACHE FILEPATH "A host-built ll_font_baker (build/release/tools/), which a cross build needs")

if(LL_FONT_BAKER)
  set(LL_FONT_BAKER_COMMAND ${LL_FONT_BAKER})
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A cross build bakes the font atlas with a host-built tool: build the release preset's "
                      "ll_font_baker and pass -DLL_FONT_BAKER=<build/release/tools/ll_font_baker>")
elseif(TARGET ll_font_baker)
  set(LL_FONT_BAKER_COMMAND ll_font_baker)
else()
  message(FATAL_ERROR "The font atlas needs ll_font_baker, which needs stb (scripts/deps.sh desktop)")
endif()

get_filename_component(LL_FONT_NAME ${LL_FONT_FILE} NAME_WE)
set(LL_FONT_ATLAS_FILE ${CMAKE_BINARY_DIR}/fonts/${LL_FONT_NAME}.atlas)
set(LL_FONT_BAKER_ARGS ${LL_FONT_FILE} ${LL_FONT_ATLAS_FILE})
if(LL_FONT_CODEPOINTS)
  list(APPEND LL_FONT_BAKER_ARGS --codepoints ${LL_FONT_CODEPOINTS})
endif()
if(LL_FONT_SIZE)
  list(APPEND LL_FONT_BAKER_ARGS --size ${LL_FONT_SIZE})
endif()
# Whatever the scene's texts and the leaderboard's show is baked too, whichever base set was chosen.
file(GLOB LL_FONT_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/scenes/*.json ${CMAKE_SOURCE_DIR}/data/prefabs/*.json
     ${CMAKE_SOURCE_DIR}/data/leaderboard.json)
list(APPEND LL_FONT_BAKER_ARGS --texts ${LL_FONT_TEXTS})
add_custom_command(OUTPUT ${LL_FONT_ATLAS_FILE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
                   COMMAND ${LL_FONT_BAKER_COMMAND} ${LL_FONT_BAKER_ARGS}
                   DEPENDS ${LL_FONT_BAKER_COMMAND} ${LL_FONT_FILE} ${LL_FONT_TEXTS}
                   COMMENT "Baking the font atlas ${LL_FONT_NAME}.atlas" VERBATIM)
add_custom_target(ll_font_atlas ALL DEPENDS ${LL_FONT_ATLAS_FILE})
# Where the game finds it; what reads it also depends on ll_font_atlas.
target_compile_definitions(ll_font PUBLIC LL_FONT_ATLAS="${LL_FONT_ATLAS_FILE}")
