# The menu's stand-ins: the programs that the main menu starts, and the archive tools of the backup.

# One program for every menu choice that this system does not provide, copied under each name.
add_executable(not_provided ${CMAKE_CURRENT_LIST_DIR}/not_provided.cpp)
target_link_libraries(not_provided PRIVATE kadentra_screen)
foreach(name FELUMA GRONDE TORV BIXEL MORLIP SOLVAR HEPTIK)
  add_custom_command(TARGET not_provided POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:not_provided> ${KADENTRA_BIN}/${name}
    VERBATIM)
endforeach()

add_executable(VOSKAT ${CMAKE_CURRENT_LIST_DIR}/album_rebuild.cpp)
target_link_libraries(VOSKAT PRIVATE kadentra_data)
add_executable(PELMIX ${CMAKE_CURRENT_LIST_DIR}/pelmix.cpp)
target_link_libraries(PELMIX PRIVATE kadentra_screen)
add_executable(VIEW ${CMAKE_CURRENT_LIST_DIR}/view.cpp)
target_link_libraries(VIEW PRIVATE kadentra_platform)
