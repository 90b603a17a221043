# libFuzzer target for the preferences file reader (clang only; included with HW_BUILD_FUZZ).
# Only the preferences and the file module they read and write through are needed; their
# sources are compiled into the fuzzer so they carry its coverage instrumentation and sanitizers.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HW_BUILD_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
file(GLOB fuzz_prefs_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/engine/io/*.cpp ${PROJECT_SOURCE_DIR}/src/engine/prefs/*.cpp)
add_executable(fuzz_prefs ${PROJECT_SOURCE_DIR}/fuzz/fuzz_prefs.cpp ${fuzz_prefs_sources})
target_include_directories(fuzz_prefs PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_prefs PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_prefs PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_prefs PRIVATE nlohmann_json::nlohmann_json spdlog::spdlog)
