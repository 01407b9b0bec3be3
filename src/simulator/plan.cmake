# The plan of the simulator (plain C++): the plan objects with their
# operations and head pictures, the plan file "imit.snt", the plan pictures
# of ProgramDir's "shem" folder, and the example project's plan.
add_library(zenod_sim_plan STATIC
  ${CMAKE_CURRENT_LIST_DIR}/plan_objects.cpp ${CMAKE_CURRENT_LIST_DIR}/plan_objects.h
  ${CMAKE_CURRENT_LIST_DIR}/plan_file.cpp ${CMAKE_CURRENT_LIST_DIR}/plan_file.h
  ${CMAKE_CURRENT_LIST_DIR}/plan_example.cpp ${CMAKE_CURRENT_LIST_DIR}/plan_example.h
)
target_include_directories(zenod_sim_plan PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zenod_sim_plan PUBLIC zenod_model zenod_files)

# The example project's plan file, for the directions of a project file.
if(NOT ZENOD_FUZZ)
  add_executable(make_crossroads_plan ${CMAKE_CURRENT_LIST_DIR}/make_crossroads_plan.cpp)
  target_link_libraries(make_crossroads_plan PRIVATE zenod_sim_plan zenod_project)
endif()
