# hoofbeat.exe as Windows wants a desktop program: no console window (its
# messages reach the one it was started from, parent_console_windows.cpp),
# the game's horse as its icon at each size Windows shows, a manifest for
# UTF-8 and per-monitor DPI, SDL2.dll beside it, and the file that marks an
# installed tree (game_folder.h) for the installer to take.
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE hoofbeat_game)
# make_icon is a Windows program too: CMake runs it under the preset's
# emulator, Wine.
add_custom_command(OUTPUT hoofbeat.ico COMMAND make_icon hoofbeat.ico DEPENDS make_icon
                   COMMENT "Drawing the icon")
configure_file(packaging/windows/hoofbeat.rc.in hoofbeat.rc @ONLY)
configure_file(packaging/windows/hoofbeat.manifest hoofbeat.manifest COPYONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/hoofbeat.rc PROPERTIES OBJECT_DEPENDS
                            "${CMAKE_CURRENT_BINARY_DIR}/hoofbeat.ico;${CMAKE_CURRENT_BINARY_DIR}/hoofbeat.manifest")
target_sources(hoofbeat PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/hoofbeat.rc)
set_target_properties(hoofbeat PROPERTIES WIN32_EXECUTABLE TRUE)
add_custom_command(TARGET hoofbeat POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
                   $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE_DIR:hoofbeat>)

# hoofbeat-sim.exe takes its file names as UTF-8 too.
configure_file(packaging/windows/hoofbeat-sim.rc hoofbeat-sim.rc COPYONLY)
configure_file(packaging/windows/hoofbeat-sim.manifest hoofbeat-sim.manifest COPYONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/hoofbeat-sim.rc PROPERTIES OBJECT_DEPENDS
                            ${CMAKE_CURRENT_BINARY_DIR}/hoofbeat-sim.manifest)
target_sources(hoofbeat-sim PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/hoofbeat-sim.rc)

# The installer's script, with the version, and the text files it installs
# with Windows' line ends; scripts/windows.sh runs makensis on it.
configure_file(packaging/windows/hoofbeat.nsi.in hoofbeat.nsi @ONLY)
configure_file(packaging/windows/README.txt README.txt @ONLY NEWLINE_STYLE WIN32)
configure_file(COPYING COPYING.txt @ONLY NEWLINE_STYLE WIN32)
