# Start-up probes for startup_uibench: the diary's start-up and a bare Qt
# window, each ending at its first paint. Include after the *_uibench loop.
add_executable(startup_probe_nuvelo ${CMAKE_CURRENT_LIST_DIR}/startup_probe_nuvelo.cpp)
target_link_libraries(startup_probe_nuvelo PRIVATE nuvelo_app)
add_executable(startup_probe_bare ${CMAKE_CURRENT_LIST_DIR}/startup_probe_bare.cpp)
target_link_libraries(startup_probe_bare PRIVATE Qt6::Widgets)
if(TARGET startup_uibench)
  add_dependencies(startup_uibench startup_probe_nuvelo startup_probe_bare)
endif()
