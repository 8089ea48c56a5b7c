# What an installed game needs beside its programs: icons drawn from the
# game's own horse, a desktop entry, an AppStream entry for software centres
# and the manual pages; and where `cmake --install` and the Debian package
# (packaging/debian, built by scripts/package.sh) put them.

# Debian's place for games; the game finds its data folder from here, through
# ../share/applications/hoofbeat.desktop.
set(HOOFBEAT_INSTALL_GAMESDIR games CACHE STRING "Folder of the installed programs, under the install prefix")
# Where the project's pages and the README's screenshots are published.
set(HOOFBEAT_HOMEPAGE "https://hoofbeat.example" CACHE STRING "Address of the project's home page")
set(HOOFBEAT_APPSTREAM_ID org.hoofbeat.hoofbeat)

set(icon_sizes 16 32 48 64 128 256)
set(icon_files "")
foreach(size IN LISTS icon_sizes)
    add_custom_command(OUTPUT icons/${size}/hoofbeat.png COMMAND ${CMAKE_COMMAND} -E make_directory icons/${size}
                       COMMAND make_icon icons/${size}/hoofbeat.png ${size} DEPENDS make_icon
                       COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND icon_files icons/${size}/hoofbeat.png)
endforeach()
add_custom_command(OUTPUT icons/hoofbeat.svg COMMAND ${CMAKE_COMMAND} -E make_directory icons
                   COMMAND make_icon icons/hoofbeat.svg DEPENDS make_icon
                   COMMENT "Drawing the scalable icon")
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE hoofbeat_game)
add_custom_target(hoofbeat_icons ALL DEPENDS ${icon_files} icons/hoofbeat.svg)

configure_file(packaging/hoofbeat.6 hoofbeat.6 @ONLY)
configure_file(packaging/hoofbeat-term.6 hoofbeat-term.6 @ONLY)
configure_file(packaging/hoofbeat.metainfo.xml ${HOOFBEAT_APPSTREAM_ID}.metainfo.xml @ONLY)

install(TARGETS hoofbeat hoofbeat-term RUNTIME DESTINATION ${HOOFBEAT_INSTALL_GAMESDIR})
install(FILES packaging/hoofbeat.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS icon_sizes)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/hoofbeat.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/hoofbeat.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${HOOFBEAT_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/hoofbeat.6 ${CMAKE_CURRENT_BINARY_DIR}/hoofbeat-term.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
