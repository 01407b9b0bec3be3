# The simulator window "Имитатор" (Qt Widgets).
add_library(zenod_sim_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/simulator_window.cpp ${CMAKE_CURRENT_LIST_DIR}/simulator_window.h
  ${CMAKE_CURRENT_LIST_DIR}/simulator_texts.h
)
zenod_layer_headers(zenod_sim_window simulator)
target_link_libraries(zenod_sim_window PUBLIC zenod_sim_engine zenod_sim_plan_view zenod_dialogs zenod_project zenod_files Qt6::Widgets)
zenod_qt_target(zenod_sim_window)
