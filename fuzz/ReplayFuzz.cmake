# The replay reader's fuzz target (fuzz/ReplayFileFuzz.cpp), with its seed corpus in fuzz/corpus/replay/.
add_executable(fuzz_replay_file ${CMAKE_CURRENT_LIST_DIR}/ReplayFileFuzz.cpp)
target_compile_options(fuzz_replay_file PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_replay_file PRIVATE -fsanitize=fuzzer)
target_link_libraries(fuzz_replay_file PRIVATE ll_engine ll_warnings)
