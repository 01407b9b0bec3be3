# Drawing the plan objects and loading plan pictures (Qt Gui; PNG files go
# through the project's libpng decoder).
add_library(zenod_sim_plan_view STATIC
  ${CMAKE_CURRENT_LIST_DIR}/plan_view.cpp ${CMAKE_CURRENT_LIST_DIR}/plan_view.h
  ${CMAKE_CURRENT_LIST_DIR}/intergreen_plan_drawing.cpp ${CMAKE_CURRENT_LIST_DIR}/intergreen_plan_drawing.h
)
zenod_layer_headers(zenod_sim_plan_view simulator)
target_link_libraries(zenod_sim_plan_view PUBLIC zenod_sim_plan zenod_pictures zenod_png zenod_plan_assets Qt6::Gui
  PRIVATE zenod_grids)  # the layout's font
