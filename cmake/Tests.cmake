include(GoogleTest)
# hw_test_suite(NAME DIR LIBS...): one test executable per mirrored source folder.
# Suites labelled "sanitize" also run in the AddressSanitizer/UBSan build.
function(hw_test_suite name dir)
  cmake_parse_arguments(T "SANITIZE" "" "LIBS" ${ARGN})
  # The sanitizer build compiles only the suites chosen for it, to keep CI within its time.
  if(HW_SANITIZE AND NOT T_SANITIZE)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE HW_TEST_DIR="${PROJECT_SOURCE_DIR}/tests"
                             HW_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  if(TARGET hw_sounds)
    add_dependencies(${name} hw_sounds)  # suites may read the generated sounds
  endif()
  # One label each: a list here would be flattened into the test properties.
  if(T_SANITIZE)
    set(label sanitize)
    set_property(GLOBAL APPEND PROPERTY HW_SANITIZE_SUITES ${name})
  else()
    set(label unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label}
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endfunction()

hw_test_suite(test_engine_core    tests/engine/core    SANITIZE LIBS hw_engine_core)
hw_test_suite(test_engine_io      tests/engine/io      SANITIZE LIBS hw_engine_io)
hw_test_suite(test_engine_tween   tests/engine/tween   SANITIZE LIBS hw_engine_tween)
hw_test_suite(test_engine_prefs   tests/engine/prefs   SANITIZE LIBS hw_engine_prefs)
hw_test_suite(test_engine_device  tests/engine/device  LIBS hw_engine_device)
hw_test_suite(test_engine_data    tests/engine/data    SANITIZE LIBS hw_engine_data)
hw_test_suite(test_engine_physics tests/engine/physics SANITIZE LIBS hw_engine_physics)
hw_test_suite(test_engine_render  tests/engine/render  LIBS hw_engine_render)
hw_test_suite(test_engine_anim    tests/engine/anim    SANITIZE LIBS hw_engine_anim)
hw_test_suite(test_engine_ui      tests/engine/ui      LIBS hw_engine_ui)
hw_test_suite(test_engine_audio   tests/engine/audio   LIBS hw_engine_audio)
hw_test_suite(test_engine_runtime tests/engine/runtime LIBS hw_engine)
hw_test_suite(test_platform       tests/platform       SANITIZE LIBS hw_platform)
hw_test_suite(test_game_ads       tests/game/ads       SANITIZE LIBS hw_game_ads)
hw_test_suite(test_nrbf           tests/game/data/nrbf SANITIZE LIBS hw_nrbf)
hw_test_suite(test_game_records   tests/game/data/records SANITIZE LIBS hw_game_records)
hw_test_suite(test_game_data      tests/game/data      LIBS hw_game_data)
hw_test_suite(test_game_toolkit   tests/game/toolkit   SANITIZE LIBS hw_game_toolkit)
hw_test_suite(test_game_audio     tests/game/audio     SANITIZE LIBS hw_game_audio)
hw_test_suite(test_game_gameplay  tests/game/gameplay  SANITIZE LIBS hw_game_gameplay)
if(TARGET test_game_gameplay AND TARGET hw_atlases)
  add_dependencies(test_game_gameplay hw_atlases)  # the shipped prefabs and catalogue name the atlases
endif()
hw_test_suite(test_soundsynth     tests/tools/soundsynth LIBS hw_engine_audio)
if(HW_BUILD_GAME)
  hw_test_suite(test_app          tests/app            LIBS hw_app)
  hw_test_suite(test_game_flow    tests/game/flow      LIBS hw_game hw_app)
  if(TARGET test_app)
    # The command-line tests run the real binary as a subprocess.
    target_compile_definitions(test_app PRIVATE HW_HOMEWARD_EXE="$<TARGET_FILE:homeward>")
    add_dependencies(test_app homeward)
  endif()
  # Every listed level against its win and lose scripts (tests/levels/<list>/), played in
  # process; a second entry runs the same program on its small fixture set.
  hw_test_suite(test_levels       tests/levels         LIBS hw_app)
  if(TARGET test_levels)
    add_dependencies(test_levels hw_atlases)  # the levels are drawn with the packed atlases
    # The cases are the listed levels: list them again when the list changes.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/levels/LevelProofTest.cpp PROPERTIES
                                OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/assets/config/levels.json)
    add_test(NAME test_levels_fixtures COMMAND test_levels)
    set_tests_properties(test_levels_fixtures PROPERTIES LABELS unit ENVIRONMENT
      "SDL_VIDEODRIVER=dummy;HW_LEVELS_ROOT=${PROJECT_SOURCE_DIR}/tests/levels/fixtures;HW_LEVEL_SCRIPTS=${PROJECT_SOURCE_DIR}/tests/levels/fixtures/scripts")
  endif()
  if(TARGET test_game_flow)
    # The game-sound tests run the real binary and measure its mixed output.
    target_compile_definitions(test_game_flow PRIVATE HW_HOMEWARD_EXE="$<TARGET_FILE:homeward>")
    add_dependencies(test_game_flow homeward)
  endif()
endif()
hw_test_suite(test_contactsheet   tests/tools/contactsheet LIBS hw_engine_render hw_engine_data)
if(TARGET test_contactsheet)
  target_sources(test_contactsheet PRIVATE ${HW_CONTACTSHEET_SOURCES})
  target_include_directories(test_contactsheet PRIVATE ${PROJECT_SOURCE_DIR}/tools/contactsheet)
endif()
hw_test_suite(test_art            tests/tools/art      LIBS hw_engine_anim hw_engine_render)
if(TARGET test_art)
  # The suite checks the generated atlases and drives the packer itself.
  target_sources(test_art PRIVATE ${PROJECT_SOURCE_DIR}/tools/atlaspack/Packer.cpp
                 ${PROJECT_SOURCE_DIR}/tools/atlaspack/Rasterizer.cpp)
  target_include_directories(test_art PRIVATE ${PROJECT_SOURCE_DIR}/tools/atlaspack)
  target_compile_definitions(test_art PRIVATE HW_ATLAS_DIR="${HW_ATLAS_DIR}"
                             HW_ATLASPACK_EXE="$<TARGET_FILE:atlaspack>" HW_RSVG_CONVERT="${HW_RSVG_CONVERT}")
  add_dependencies(test_art hw_atlases atlaspack)
endif()

# One target that builds exactly the suites the sanitizer run executes.
get_property(hw_sanitize_suites GLOBAL PROPERTY HW_SANITIZE_SUITES)
add_custom_target(hw_sanitize_suites)
if(hw_sanitize_suites)
  add_dependencies(hw_sanitize_suites ${hw_sanitize_suites})
endif()
