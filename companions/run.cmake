# The stand-ins of a scheduling run: the set-up program, the pass programs and the program after the last pass.

# Setting up a run: options, the history window, the run work file.
add_library(kadentra_companions STATIC ${CMAKE_CURRENT_LIST_DIR}/run_options.cpp ${CMAKE_CURRENT_LIST_DIR}/run_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp ${CMAKE_CURRENT_LIST_DIR}/run_inputs.cpp)
target_link_libraries(kadentra_companions PUBLIC kadentra_data)

add_executable(ZANTOR ${CMAKE_CURRENT_LIST_DIR}/zantor.cpp)
target_link_libraries(ZANTOR PRIVATE kadentra_companions)

foreach(name TOLVEK DOVRIK KASPIN)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/pass_stand_in.cpp)
  target_compile_definitions(${name} PRIVATE STAND_IN_NAME="${name}")
  target_link_libraries(${name} PRIVATE kadentra_screen)
endforeach()

add_executable(NIBRO ${CMAKE_CURRENT_LIST_DIR}/nibro.cpp)
target_link_libraries(NIBRO PRIVATE kadentra_screen)
