# Small stand-alone tools that need only their own libraries (no engine).
add_executable(recordtool tools/recordtool.cpp src/app/RecordCommand.cpp)
target_link_libraries(recordtool PRIVATE hw_game_records)
