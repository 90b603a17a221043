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

# Every library of src (and the program, when it is configured) compiled and linked with
# clang: what the fuzzers below do not link is still proven to build with this compiler.
get_property(hw_all_modules GLOBAL PROPERTY HW_MODULES)
add_custom_target(hw_clang_all)
foreach(m IN LISTS hw_all_modules)
  get_target_property(type ${m} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(hw_clang_all ${m})
  endif()
endforeach()
if(TARGET hw_app)
  add_executable(hw_clang_program ${PROJECT_SOURCE_DIR}/src/main.cpp)
  target_link_libraries(hw_clang_program PRIVATE hw_app)
  add_dependencies(hw_clang_all hw_clang_program)
endif()

# The libraries the fuzzers below link carry the fuzzers' coverage instrumentation and the
# sanitizers; the others are only compiled (instrumenting them too would lengthen the test
# command's build for no fuzzer's benefit).
hw_module_closure(hw_game_gameplay hw_fuzzed_modules)
foreach(m IN LISTS hw_fuzzed_modules)
  get_target_property(type ${m} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${m} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  endif()
endforeach()

# A level document through the level check (the loader, the prefabs it places, the assets it
# names, the level's own checks), and a pointer script through its parser and playback.
add_executable(fuzz_level_check ${PROJECT_SOURCE_DIR}/fuzz/fuzz_level_check.cpp)
target_compile_options(fuzz_level_check PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_libraries(fuzz_level_check PRIVATE hw_game_gameplay)
target_link_options(fuzz_level_check PRIVATE -fsanitize=fuzzer)
add_executable(fuzz_input_script ${PROJECT_SOURCE_DIR}/fuzz/fuzz_input_script.cpp
                                 ${PROJECT_SOURCE_DIR}/src/app/InputScript.cpp)
target_include_directories(fuzz_input_script PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_input_script PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_libraries(fuzz_input_script PRIVATE hw_engine_core hw_engine_io)
target_link_options(fuzz_input_script PRIVATE -fsanitize=fuzzer)
