# Each folder of src/ is one library that sees only its own headers and those
# of the libraries it links: every folder's headers are reached through a view
# folder holding just a link to it, so including a header of a folder one may
# not use fails to compile.
function(nuvelo_library name folder)
  set(view ${CMAKE_BINARY_DIR}/include-views/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${NUVELO_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${view})
endfunction()
