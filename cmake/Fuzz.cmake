# libFuzzer targets (clang only). The record decoder's sources, and the small file module the
# records write and read through, are compiled into the fuzzer directly so they carry the
# fuzzer's coverage instrumentation and sanitizers.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HW_BUILD_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
file(GLOB fuzz_record_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/engine/io/*.cpp ${PROJECT_SOURCE_DIR}/src/game/data/nrbf/*.cpp
     ${PROJECT_SOURCE_DIR}/src/game/data/records/*.cpp)
add_executable(fuzz_records ${PROJECT_SOURCE_DIR}/fuzz/fuzz_records.cpp ${fuzz_record_sources})
target_include_directories(fuzz_records PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_records PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_records PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_records PRIVATE nlohmann_json::nlohmann_json spdlog::spdlog)
