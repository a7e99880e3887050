# Each folder of src/ is one library, nuvelo_<folder>, that sees only its own
# headers and those of the libraries it links: every folder's headers are
# reached through a view folder holding just a link to it, so including a
# header of a folder one may not use fails to compile.
function(nuvelo_library folder)
  set(name nuvelo_${folder})
  set(view ${CMAKE_BINARY_DIR}/include-views/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${NUVELO_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${view})
endfunction()

# The part of a library that differs between systems: <stem>_win32.cpp on
# Windows, <stem>_posix.cpp elsewhere, for each stem.
function(nuvelo_system_sources target)
  foreach(stem ${ARGN})
    if(WIN32)
      target_sources(${target} PRIVATE ${stem}_win32.cpp)
    else()
      target_sources(${target} PRIVATE ${stem}_posix.cpp)
    endif()
  endforeach()
endfunction()
