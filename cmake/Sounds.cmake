# The game's sounds are synthesized at build time by tools/soundsynth and
# written to ${HW_GENERATED_DIR}/sounds/<name>.ogg; nothing binary is checked in.
# The step re-runs only when the tool itself changes.
find_package(Threads REQUIRED)

add_library(soundsynth_core STATIC
  tools/soundsynth/Dsp.cpp
  tools/soundsynth/Effects.cpp
  tools/soundsynth/Music.cpp
  tools/soundsynth/Sound.cpp)
target_include_directories(soundsynth_core PUBLIC ${PROJECT_SOURCE_DIR}/tools/soundsynth)
target_link_libraries(soundsynth_core PUBLIC hw_engine_io PkgConfig::SNDFILE)
add_executable(soundsynth tools/soundsynth/main.cpp)
target_link_libraries(soundsynth PRIVATE soundsynth_core Threads::Threads)
# Optimized in every configuration so a Debug build does not slow the build step.
target_compile_options(soundsynth_core PRIVATE -O2)
target_compile_options(soundsynth PRIVATE -O2)

set(HW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(HW_SOUNDS_DIR ${HW_GENERATED_DIR}/sounds)
# One file per sound field of the game configuration; arrays get _0, _1, ...
set(HW_SOUND_NAMES
  draw hint lose win collectCoin slotMachineClear slotMachineWheel slotMachineWin
  itemTriggers_0 itemTriggers_1 itemTriggers_2 claimSkin
  addCoins_0 addCoins_1 addCoins_2 homeArrives_0 homeArrives_1 homeArrives_2
  deads_0 deads_1 deads_2 hits_0 hits_1 hits_2 walks_0 walks_1 click
  music_0 music_1 music_2)
set(HW_SOUND_FILES "")
foreach(name IN LISTS HW_SOUND_NAMES)
  list(APPEND HW_SOUND_FILES ${HW_SOUNDS_DIR}/${name}.ogg)
endforeach()

add_custom_command(OUTPUT ${HW_SOUND_FILES}
  COMMAND soundsynth ${HW_SOUNDS_DIR}
  DEPENDS soundsynth
  COMMENT "Synthesizing game sounds"
  VERBATIM)
add_custom_target(hw_sounds ALL DEPENDS ${HW_SOUND_FILES})

# The runtime finds generated assets through this path.
target_compile_definitions(hw_engine_core PUBLIC HW_GENERATED_DIR="${HW_GENERATED_DIR}")
if(TARGET homeward)
  add_dependencies(homeward hw_sounds)
endif()
