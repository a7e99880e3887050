# Start-up probes for startup_uibench and tools/startup-instructions: the
# diary's start-up, a window with one label in the page's font, and a bare Qt
# window, each ending at its first paint. Include after the *_uibench loop.
add_executable(startup_probe_nuvelo ${CMAKE_CURRENT_LIST_DIR}/startup_probe_nuvelo.cpp)
target_link_libraries(startup_probe_nuvelo PRIVATE nuvelo_app)
add_executable(startup_probe_label ${CMAKE_CURRENT_LIST_DIR}/startup_probe_label.cpp)
target_link_libraries(startup_probe_label PRIVATE nuvelo_widgets)
add_executable(startup_probe_plain_label ${CMAKE_CURRENT_LIST_DIR}/startup_probe_plain_label.cpp)
target_link_libraries(startup_probe_plain_label PRIVATE Qt6::Widgets)
add_executable(startup_probe_bare ${CMAKE_CURRENT_LIST_DIR}/startup_probe_bare.cpp)
target_link_libraries(startup_probe_bare PRIVATE Qt6::Widgets)
if(TARGET startup_uibench)
  add_dependencies(startup_uibench startup_probe_nuvelo startup_probe_label startup_probe_plain_label startup_probe_bare)
endif()
