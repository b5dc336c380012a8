# The long night (bench/soak_night.cpp) with what it plays: the player core, the lyrics readers, the
# tests' fixture writers. Also made alone in the AddressSanitizer build, whose short night
# scripts/test.sh --asan runs under LeakSanitizer.
if(NOT TARGET bench_soak_night)
  add_executable(bench_soak_night ${PROJECT_SOURCE_DIR}/bench/soak_night.cpp)
  set_target_properties(bench_soak_night PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endif()
target_link_libraries(bench_soak_night PRIVATE zv_library zv_lyrics zv_playback zv_platform_audio zv_platform_zip
                                               zv_test_support)
