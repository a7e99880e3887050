# A Windows program's resources: the version from project(VERSION), a
# description, and with ICON the program icon, under the name Qt's windows
# platform gives its windows (IDI_ICON1).
enable_language(RC)

function(nuvelo_windows_resource target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ICON" "" "")
  set(NUVELO_RC_NAME ${target})
  set(NUVELO_RC_FILE ${target}.exe)
  set(NUVELO_RC_DESCRIPTION ${description})
  set(NUVELO_RC_ICON "")
  if(arg_ICON)
    set(NUVELO_RC_ICON "IDI_ICON1 ICON \"${NUVELO_SOURCE_DIR}/data/icons/org.example.nuvelo.ico\"")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  configure_file(${NUVELO_SOURCE_DIR}/data/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(arg_ICON)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${NUVELO_SOURCE_DIR}/data/icons/org.example.nuvelo.ico)
  endif()
endfunction()
