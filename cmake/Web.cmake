# The browser build: the game's libraries as on the desktop, with the platform pieces the page
# has no equivalent for swapped for src/platform/web's (HTTP over the browser, jobs without
# threads), its own main (src/app/web) and the page it runs in. The atlases and sounds are made
# by the native build first (HW_HOST_GENERATED_DIR) and packaged with the authored assets.
if(NOT HW_HOST_GENERATED_DIR OR NOT EXISTS ${HW_HOST_GENERATED_DIR}/atlases)
  message(FATAL_ERROR "the web build packages the native build's atlases and sounds: "
                      "-DHW_HOST_GENERATED_DIR=<native build>/generated")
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
# HTTP over the browser, jobs without threads.
hw_web_swap(hw_platform "/src/platform/(analytics/Http|WorkerThread)\\.cpp$" src/platform/web)
# Where the packaged files appear in the page's file system.
target_compile_definitions(hw_engine_core PUBLIC HW_GENERATED_DIR="/generated")

set(HW_FONT_REGULAR /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(HW_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(HW_WEB_SHELL ${PROJECT_SOURCE_DIR}/src/platform/web/shell)
add_executable(homeward ${PROJECT_SOURCE_DIR}/src/app/web/WebMain.cpp)
target_link_libraries(homeward PRIVATE hw_game)
set_target_properties(homeward PROPERTIES SUFFIX ".js")
target_link_options(homeward PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_hw_web_object_rect,_hw_web_world_to_page,_hw_web_frames,_hw_web_object_text,_hw_web_storage_failed"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString"
  "SHELL:--pre-js ${HW_WEB_SHELL}/page.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HW_HOST_GENERATED_DIR}/atlases@/generated/atlases"
  "SHELL:--preload-file ${HW_HOST_GENERATED_DIR}/sounds@/generated/sounds"
  "SHELL:--exclude-file */showcase/*"
  # The text faces, where the engine looks for them on Debian.
  "SHELL:--preload-file ${HW_FONT_REGULAR}@${HW_FONT_REGULAR}"
  "SHELL:--preload-file ${HW_FONT_BOLD}@${HW_FONT_BOLD}")
set_property(TARGET homeward APPEND PROPERTY LINK_DEPENDS ${HW_WEB_SHELL}/page.js)
add_custom_command(TARGET homeward POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${HW_WEB_SHELL}/index.html
          $<TARGET_FILE_DIR:homeward>/index.html
  VERBATIM)

hw_layer_check()
