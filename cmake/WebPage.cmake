# The game as a static web page, built with Emscripten: the page's own files
# beside hoofbeat.js and hoofbeat.wasm, all in site/ of the build folder, to
# be served as they are. The game's one thread runs under Asyncify, so each
# of its sleeps and waits for a key hands the browser its turn.

hoofbeat_layer(hoofbeat_web FOLDERS backends/web FORBIDDEN game backends/virtual backends/sdl backends/term)
target_link_libraries(hoofbeat_web PUBLIC hoofbeat_host)

set(HOOFBEAT_SITE_DIR "${CMAKE_BINARY_DIR}/site")
add_executable(hoofbeat apps/hoofbeat_web.cpp)
target_link_libraries(hoofbeat PRIVATE hoofbeat_game hoofbeat_web)
set_target_properties(hoofbeat PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HOOFBEAT_SITE_DIR}")
# The streams library never calls back into the game, so none of it can be
# on the stack when the game waits; Asyncify would otherwise instrument all
# of it for its indirect calls (a seventh of the page's size).
set(streams_never_wait
    basic_ostream basic_istream basic_iostream basic_streambuf basic_stringbuf basic_filebuf basic_ios ios_base
    locale num_get num_put time_get time_put money_get money_put ctype codecvt basic_ostringstream
    basic_istringstream basic_stringstream basic_ofstream basic_ifstream __put_character_sequence __num_get
    __num_put __money_get __money_put __time_get)
list(TRANSFORM streams_never_wait REPLACE "(.+)" "\"std::__2::\\1*\"")
list(JOIN streams_never_wait "," streams_never_wait)
target_link_options(hoofbeat PRIVATE
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_REMOVE=[${streams_never_wait}]"
    -sALLOW_MEMORY_GROWTH
    # The smaller allocator: the game allocates little, and the page is downloaded.
    -sMALLOC=emmalloc
    -sENVIRONMENT=web
    # The page starts the game after its start gate, and learns when it ends.
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME
    # The game's folder lives in the browser's IndexedDB.
    -sFORCE_FILESYSTEM
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[FS,callMain,addRunDependency,removeRunDependency]")

# The page's own files, copied into the site as they are: its script is ES
# modules that the browser loads itself, with no bundler.
set(page_files index.html page.css manifest.webmanifest opened_from_file.js page.js elements.js hooks.js screen.js
    reader.js input.js sound.js storage.js offline.js printouts.js speech.js)
set(page_sources "")
foreach(file ${page_files})
    configure_file("${PROJECT_SOURCE_DIR}/web/${file}" "${HOOFBEAT_SITE_DIR}/${file}" COPYONLY)
    list(APPEND page_sources "${PROJECT_SOURCE_DIR}/web/${file}")
endforeach()

# The icons of the installed page, drawn from the game's own horse (run by node).
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE hoofbeat_game)
target_link_options(make_icon PRIVATE -sNODERAWFS -sENVIRONMENT=node)
set(icons "")
foreach(size 192 512)
    add_custom_command(OUTPUT "${HOOFBEAT_SITE_DIR}/icon-${size}.png"
                       COMMAND make_icon "${HOOFBEAT_SITE_DIR}/icon-${size}.png" ${size} DEPENDS make_icon
                       COMMENT "Drawing the page's ${size}-pixel icon")
    list(APPEND icons "${HOOFBEAT_SITE_DIR}/icon-${size}.png")
endforeach()

# The service worker that keeps the page's files offline, versioned by them.
set(kept_files ${page_files} hoofbeat.js hoofbeat.wasm icon-192.png icon-512.png)
list(JOIN kept_files " " kept_files)
add_custom_command(OUTPUT "${HOOFBEAT_SITE_DIR}/sw.js"
                   COMMAND ${CMAKE_COMMAND} "-DSITE=${HOOFBEAT_SITE_DIR}" "-DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js"
                           "-DFILES=${kept_files}" -P "${PROJECT_SOURCE_DIR}/cmake/SiteVersion.cmake"
                   DEPENDS hoofbeat ${icons} "${PROJECT_SOURCE_DIR}/web/sw.js"
                           "${PROJECT_SOURCE_DIR}/cmake/SiteVersion.cmake" ${page_sources}
                   COMMENT "Writing the page's service worker" VERBATIM)
add_custom_target(hoofbeat_site ALL DEPENDS "${HOOFBEAT_SITE_DIR}/sw.js")
