# The engine showcase's picture is SVG text (assets/showcase/art/showcase-atlas.svg), rasterized
# at build time next to a copy of its atlas document in ${HW_GENERATED_DIR}/showcase, where the
# runtime finds it as "showcase/showcase-atlas.json". Nothing binary is checked in.
find_program(HW_RSVG_CONVERT rsvg-convert REQUIRED)
if(NOT HW_GENERATED_DIR)
  set(HW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
endif()
set(HW_SHOWCASE_SRC ${PROJECT_SOURCE_DIR}/assets/showcase/art)
set(HW_SHOWCASE_OUT ${HW_GENERATED_DIR}/showcase)
add_custom_command(
  OUTPUT ${HW_SHOWCASE_OUT}/showcase-atlas.png ${HW_SHOWCASE_OUT}/showcase-atlas.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HW_SHOWCASE_OUT}
  COMMAND ${HW_RSVG_CONVERT} -w 256 -h 256 ${HW_SHOWCASE_SRC}/showcase-atlas.svg
          -o ${HW_SHOWCASE_OUT}/showcase-atlas.png
  COMMAND ${CMAKE_COMMAND} -E copy ${HW_SHOWCASE_SRC}/showcase-atlas.json ${HW_SHOWCASE_OUT}/showcase-atlas.json
  DEPENDS ${HW_SHOWCASE_SRC}/showcase-atlas.svg ${HW_SHOWCASE_SRC}/showcase-atlas.json
  COMMENT "Rasterizing the showcase atlas"
  VERBATIM)
add_custom_target(hw_showcase_art ALL DEPENDS ${HW_SHOWCASE_OUT}/showcase-atlas.png
                                              ${HW_SHOWCASE_OUT}/showcase-atlas.json)
foreach(target homeward test_engine_runtime test_app)
  if(TARGET ${target})
    add_dependencies(${target} hw_showcase_art)
  endif()
endforeach()
