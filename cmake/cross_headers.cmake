# In a cross build the header-only libraries still come from the build
# machine's /usr/include, each through a folder holding only a link to its
# own headers: /usr/include itself would put the host's C library headers
# before the target's.
function(nuvelo_host_headers target folder)
  set(view ${CMAKE_BINARY_DIR}/host-headers/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK /usr/include/${folder} ${view}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${view})
endfunction()

nuvelo_host_headers(CLI11::CLI11 CLI)
nuvelo_host_headers(nlohmann_json::nlohmann_json nlohmann)

# GoogleTest from the sources Debian ships with libgtest-dev, built for the target.
set(NUVELO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
