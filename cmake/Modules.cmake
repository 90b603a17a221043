# hw_module(NAME "dir1;dir2" DEPS ...): a static library of the .cpp files
# directly in the given folders; an INTERFACE library while a folder is empty,
# so modules can be declared before their code lands.
function(hw_module name dirs)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_compile_definitions(${name} PUBLIC HW_VERSION="${PROJECT_VERSION}"
                               HW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    target_compile_definitions(${name} INTERFACE HW_VERSION="${PROJECT_VERSION}"
                               HW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
