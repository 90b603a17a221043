# The game's pictures are SVG text under assets/art/<atlas>/, rasterized at build
# time by rsvg-convert (librsvg2-bin) and packed by tools/atlaspack into
# ${HW_GENERATED_DIR}/atlases/<atlas>.png + .json. Nothing binary is checked in.
# An atlas is rebuilt only when one of its SVGs, its atlas.json or the packer changes.
find_program(HW_RSVG_CONVERT rsvg-convert REQUIRED)

add_executable(atlaspack tools/atlaspack/main.cpp tools/atlaspack/Packer.cpp
               tools/atlaspack/Rasterizer.cpp)
target_include_directories(atlaspack PRIVATE ${PROJECT_SOURCE_DIR}/tools/atlaspack)
target_link_libraries(atlaspack PRIVATE hw_engine_io SDL2::SDL2 SDL2_image::SDL2_image nlohmann_json::nlohmann_json)

if(NOT HW_GENERATED_DIR)
  set(HW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
endif()
set(HW_ATLAS_DIR ${HW_GENERATED_DIR}/atlases)
set(HW_ATLAS_NAMES characters world ui)
set(HW_ATLAS_FILES "")
foreach(atlas IN LISTS HW_ATLAS_NAMES)
  set(src ${PROJECT_SOURCE_DIR}/assets/art/${atlas})
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS ${src}/*.svg)
  set(deps ${svgs})
  if(EXISTS ${src}/atlas.json)
    list(APPEND deps ${src}/atlas.json)
  endif()
  add_custom_command(OUTPUT ${HW_ATLAS_DIR}/${atlas}.png ${HW_ATLAS_DIR}/${atlas}.json
    COMMAND atlaspack --src ${src} --out ${HW_ATLAS_DIR} --name ${atlas} --rsvg ${HW_RSVG_CONVERT}
    DEPENDS atlaspack ${deps}
    COMMENT "Packing atlas ${atlas}"
    VERBATIM)
  list(APPEND HW_ATLAS_FILES ${HW_ATLAS_DIR}/${atlas}.png ${HW_ATLAS_DIR}/${atlas}.json)
endforeach()
add_custom_target(hw_atlases ALL DEPENDS ${HW_ATLAS_FILES})
if(TARGET homeward)
  add_dependencies(homeward hw_atlases)
endif()

# Contact sheets of every skin and piece, for looking at the art without the game:
#   gallery OUTDIR   (writes walkers.png, world.png, ui.png, ...)
add_executable(gallery tools/gallery/main.cpp)
target_link_libraries(gallery PRIVATE hw_engine_anim hw_engine_render hw_engine_io)
target_compile_definitions(gallery PRIVATE HW_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
                           HW_ATLAS_DIR="${HW_ATLAS_DIR}")
add_dependencies(gallery hw_atlases)
