# The web build's dependencies (configured with emcmake): the same target names the desktop
# build links, so the module list in CMakeLists.txt stays one list.
#   - SDL2, SDL2_image (stb backend), SDL2_ttf, Box2D: the prefix scripts/web-deps.sh builds
#     from Debian's source packages (HW_WEB_PREFIX).
#   - spdlog, fmt and nlohmann-json: header-only, from the Debian -dev packages' headers, copied
#     into the build tree so no other host header is ever on the web compiler's path.
#   - OpenAL: emscripten's own (Web Audio), with OpenAL Soft's headers for the extension names.
#   - The audio decoder: stb_vorbis behind the few libsndfile calls the engine makes.
#   - libcurl has no browser form: the HTTP client is src/platform/web's.
if(NOT HW_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DHW_WEB_PREFIX=<prefix of scripts/web-deps.sh>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${HW_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${HW_WEB_PREFIX})

set(HW_BUILD_GAME OFF)
set(HW_BUILD_TESTS OFF)
set(HW_BUILD_BENCH OFF)
set(HW_BUILD_FUZZ OFF)
# Exceptions carry bad-data errors (JSON parsing) to their handlers; off by default in emcc.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(HW_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
foreach(dir nlohmann spdlog fmt)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${HW_WEB_INCLUDE})
endforeach()
file(COPY /usr/include/AL DESTINATION ${HW_WEB_INCLUDE})
file(COPY /usr/include/stb/stb_vorbis.h DESTINATION ${HW_WEB_INCLUDE}/stb)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${HW_WEB_INCLUDE})
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${HW_WEB_INCLUDE}
  INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY")

# emscripten's sysroot has an SDL2 package of its own that downloads SDL at compile time: the
# prefix's is the one wanted.
set(SDL2_DIR ${HW_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
# SDL2_image's package file asks for JPEG and PNG targets even when it decodes with stb.
foreach(t JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${t})
    add_library(${t} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
find_package(box2d REQUIRED CONFIG)

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${HW_WEB_INCLUDE}
  INTERFACE_LINK_LIBRARIES "-lopenal")

add_library(hw_web_sndfile STATIC ${PROJECT_SOURCE_DIR}/src/platform/web/sndfile/SndfileVorbis.cpp)
target_include_directories(hw_web_sndfile PUBLIC ${PROJECT_SOURCE_DIR}/src/platform/web/sndfile
                           PRIVATE ${HW_WEB_INCLUDE})
add_library(PkgConfig::SNDFILE INTERFACE IMPORTED)
set_target_properties(PkgConfig::SNDFILE PROPERTIES INTERFACE_LINK_LIBRARIES hw_web_sndfile)
add_library(PkgConfig::CURL INTERFACE IMPORTED)
