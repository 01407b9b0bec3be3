# The simulation engine, its clock and the safety monitor: plain C++, no Qt.
add_library(zenod_sim_engine STATIC
  ${CMAKE_CURRENT_LIST_DIR}/engine.cpp ${CMAKE_CURRENT_LIST_DIR}/engine.h
  ${CMAKE_CURRENT_LIST_DIR}/engine_run.cpp ${CMAKE_CURRENT_LIST_DIR}/engine_run.h
  ${CMAKE_CURRENT_LIST_DIR}/sim_clock.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_clock.h
  ${CMAKE_CURRENT_LIST_DIR}/engine_log.cpp ${CMAKE_CURRENT_LIST_DIR}/engine_log.h
  ${CMAKE_CURRENT_LIST_DIR}/engine_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/safety_monitor.cpp ${CMAKE_CURRENT_LIST_DIR}/safety_monitor.h
)
zenod_layer_headers(zenod_sim_engine simulator)
target_link_libraries(zenod_sim_engine PUBLIC zenod_model zenod_checker)
