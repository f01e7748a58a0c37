# The layers: each library is one folder of src/, and what it may include is what its include root holds.
# A library's root holds only its own folder (as a link under its path in src/), and it sees the roots of
# the libraries it links, so a game file that includes an engine header does not compile. What a build
# cannot forbid (a path that climbs out with "../") scripts/check.sh refuses.

# ll_library(NAME DIR folder-under-src [DEPS library…] [SOURCES file…]): every source of the folder and its
# subfolders (or just the SOURCES given), compiled with the project's warnings.
function(ll_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;SOURCES" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(NOT sources)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${ARG_DIR}/*.cpp)
  endif()
  ll_include_root(root ${name} ${CMAKE_SOURCE_DIR}/src/${ARG_DIR} ${ARG_DIR})
  if(NOT sources)  # a folder of headers alone
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ll_warnings)
endfunction()

# Sets `out` to a folder that holds `folder` (a source folder) as the relative path `as`, and nothing else.
# The roots are the same for every build folder: the profile-guided build finds the headers it recorded
# by their paths, so the training build and the optimised one must name them alike.
function(ll_include_root out name folder as)
  set(root ${CMAKE_SOURCE_DIR}/build/include/${name})
  get_filename_component(parent ${root}/${as} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${as} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()
