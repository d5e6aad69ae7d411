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
target_link_libraries(VIEW PRIVATE kadentra_screen)

# The backup archive and its three tools.
add_library(kadentra_archive STATIC ${CMAKE_CURRENT_LIST_DIR}/archive/arc_archive.cpp)
target_link_libraries(kadentra_archive PUBLIC kadentra_data)
add_executable(kdnbkp ${CMAKE_CURRENT_LIST_DIR}/backup_write.cpp)
target_link_libraries(kdnbkp PRIVATE kadentra_archive)
add_executable(RANVOK ${CMAKE_CURRENT_LIST_DIR}/backup_restore.cpp)
target_link_libraries(RANVOK PRIVATE kadentra_archive)
add_executable(pkxarc ${CMAKE_CURRENT_LIST_DIR}/archive_list.cpp)
target_link_libraries(pkxarc PRIVATE kadentra_archive)
