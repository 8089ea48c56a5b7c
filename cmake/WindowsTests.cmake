# The tests of the Windows build: every test file, or its _windows twin, but
# those that run hoofbeat-sim as a program of its own or need POSIX files,
# links or processes, and the terminal's (there is no terminal front end there).
file(GLOB portable_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp)
hoofbeat_choose_twins(portable_test_sources)
foreach(posix_only IN ITEMS sim_process between_games_test card_form_test card_horses_file_test champions_file_test crash_safety_test
                            data_files_test journal_fuzz_test journal_resume_test robustness_test startup_test
                            program_options_test transcript_game_test whole_game_test
                            host/printer_file_test host/printouts_test host/journal_stop_test)
    list(REMOVE_ITEM portable_test_sources ${CMAKE_CURRENT_SOURCE_DIR}/${posix_only}.cpp)
endforeach()
add_executable(hoofbeat_portable_tests ${portable_test_sources})
target_include_directories(hoofbeat_portable_tests PRIVATE . host)
target_link_libraries(hoofbeat_portable_tests PRIVATE hoofbeat_game hoofbeat_virtual hoofbeat_host hoofbeat_paper
                                                      hoofbeat_party GTest::gtest GTest::gtest_main)
target_compile_definitions(hoofbeat_portable_tests PRIVATE HOOFBEAT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                           HOOFBEAT_SIM="$<TARGET_FILE:hoofbeat-sim>")
# The tests run as the programs do, their arguments and the system's narrow
# names (the temporary folder GoogleTest writes to) in UTF-8: a user's name
# beyond ASCII is no obstacle.
target_sources(hoofbeat_portable_tests PRIVATE ${PROJECT_BINARY_DIR}/hoofbeat-sim.rc)
