# The plan of the simulator (plain C++): the plan objects with their
# operations and head pictures, the plan file "imit.snt", the plan pictures
# of ProgramDir's "shem" folder.
add_library(zenod_sim_plan STATIC
  ${CMAKE_CURRENT_LIST_DIR}/plan_objects.cpp ${CMAKE_CURRENT_LIST_DIR}/plan_objects.h
  ${CMAKE_CURRENT_LIST_DIR}/plan_file.cpp ${CMAKE_CURRENT_LIST_DIR}/plan_file.h
)
zenod_layer_headers(zenod_sim_plan simulator)
target_link_libraries(zenod_sim_plan PUBLIC zenod_model zenod_files)

