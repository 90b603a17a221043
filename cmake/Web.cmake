# The browser build: the game's libraries as on the desktop, with the platform pieces the page
# has no equivalent for swapped for src/platform/web's (HTTP over the browser, jobs without
# threads), its own main (src/app/web) and the page it runs in. The atlases and sounds are made
# by the native build first (HW_HOST_GENERATED_DIR) and packaged with the authored assets.
# HW_WEB_SOUNDS_DIR may name sounds made for the web instead of the native build's.
if(NOT HW_HOST_GENERATED_DIR OR NOT EXISTS ${HW_HOST_GENERATED_DIR}/atlases)
  message(FATAL_ERROR "the web build packages the native build's atlases and sounds: "
                      "-DHW_HOST_GENERATED_DIR=<native build>/generated")
endif()
if(NOT HW_WEB_SOUNDS_DIR)
  set(HW_WEB_SOUNDS_DIR ${HW_HOST_GENERATED_DIR}/sounds)
endif()

# hw_web_swap(TARGET REGEX DIR): the target's sources matching REGEX give way to DIR's.
function(hw_web_swap target regex dir)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources EXCLUDE REGEX "${regex}")
  file(GLOB web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  set_property(TARGET ${target} PROPERTY SOURCES ${sources} ${web_sources})
endfunction()
# The device services through the browser: reachability, vibration, links in a new tab.
hw_web_swap(hw_engine_device
  "/src/engine/device/(SystemNetworkReachability|SdlVibration|SdlUrlOpener)\\.cpp$"
  src/engine/device/web)
# HTTP over the browser, jobs without threads, the collectors' uploader on the browser's event
# loop (its fetch, asynchronous: the frame never waits for a collector).
hw_web_swap(hw_platform "/src/platform/(analytics/Http|analytics/EventUploader|WorkerThread)\\.cpp$"
            src/platform/web)
# Where the packaged files appear in the page's file system.
target_compile_definitions(hw_engine_core PUBLIC HW_GENERATED_DIR="/generated")

# The text faces, packaged where the engine looks for them on Debian. The game's texts are
# Latin script: with fonttools' subsetter the faces keep only those letters and punctuation,
# a sixth of the download.
set(HW_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(HW_FONT_NAMES DejaVuSans.ttf DejaVuSans-Bold.ttf)
find_program(HW_PYFTSUBSET pyftsubset)
set(HW_WEB_FONT_OPTIONS "")
set(HW_WEB_FONT_FILES "")
foreach(font IN LISTS HW_FONT_NAMES)
  if(HW_PYFTSUBSET)
    set(out ${CMAKE_BINARY_DIR}/fonts/${font})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
      COMMAND ${HW_PYFTSUBSET} ${HW_FONT_DIR}/${font} --output-file=${out}
              "--unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212"
              --layout-features=* --name-IDs=*
      DEPENDS ${HW_FONT_DIR}/${font}
      COMMENT "Subsetting ${font}"
      VERBATIM)
  else()
    set(out ${HW_FONT_DIR}/${font})
  endif()
  list(APPEND HW_WEB_FONT_FILES ${out})
  list(APPEND HW_WEB_FONT_OPTIONS "SHELL:--preload-file ${out}@${HW_FONT_DIR}/${font}")
endforeach()
add_custom_target(hw_web_fonts DEPENDS ${HW_WEB_FONT_FILES})
set(HW_WEB_SHELL ${PROJECT_SOURCE_DIR}/src/platform/web/shell)
add_executable(homeward ${PROJECT_SOURCE_DIR}/src/app/web/WebMain.cpp)
target_link_libraries(homeward PRIVATE hw_game)
set_target_properties(homeward PROPERTIES SUFFIX ".js")
target_link_options(homeward PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -lidbfs.js
  -sFETCH=1
  -sFETCH_SUPPORT_INDEXEDDB=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_hw_web_object_rect,_hw_web_world_to_page,_hw_web_frames,_hw_web_object_text,_hw_web_storage_failed"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString"
  "SHELL:--pre-js ${HW_WEB_SHELL}/page.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HW_HOST_GENERATED_DIR}/atlases@/generated/atlases"
  "SHELL:--preload-file ${HW_WEB_SOUNDS_DIR}@/generated/sounds"
  "SHELL:--exclude-file */showcase/*"
  # The packer's rasterised pieces are its intermediates: the game reads only the sheets.
  "SHELL:--exclude-file *.parts"
  ${HW_WEB_FONT_OPTIONS})
add_dependencies(homeward hw_web_fonts)
set_property(TARGET homeward APPEND PROPERTY LINK_DEPENDS ${HW_WEB_SHELL}/page.js
             ${HW_WEB_FONT_FILES} ${PROJECT_SOURCE_DIR}/assets/config/platform.web.json)
# The web settings are served beside the page (platform.json) and read before the game starts,
# so whoever serves the page can set its addresses without a new build; the packaged copy is
# what the game uses when the page has none.
add_custom_command(TARGET homeward POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${HW_WEB_SHELL}/index.html
          $<TARGET_FILE_DIR:homeward>/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PROJECT_SOURCE_DIR}/assets/config/platform.web.json
          $<TARGET_FILE_DIR:homeward>/platform.json
  VERBATIM)

hw_layer_check()
