# hw_module(NAME "dir1;dir2" DEPS ...): a static library of the .cpp files
# directly in the given folders; an INTERFACE library while a folder is empty,
# so modules can be declared before their code lands. Each module's folders and
# its dependencies are recorded for the layer check (cmake/LayerCheck.cmake).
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
  set_property(GLOBAL APPEND PROPERTY HW_MODULES ${name})
  set_property(GLOBAL PROPERTY HW_MODULE_DIRS_${name} "${dirs}")
  set_property(GLOBAL PROPERTY HW_MODULE_DEPS_${name} "${M_DEPS}")
endfunction()

# hw_alias(NAME TARGET): an interface library standing for TARGET (e.g. hw_engine for the
# engine's top module), so it counts as TARGET in the layer check too.
function(hw_alias name target)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${target})
  set_property(GLOBAL PROPERTY HW_MODULE_DEPS_${name} "${target}")
endfunction()

# Every module reachable from NAME through recorded dependencies (NAME included).
function(hw_module_closure name out)
  set(seen "")
  set(todo ${name})
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(deps GLOBAL PROPERTY HW_MODULE_DEPS_${m})
    foreach(d IN LISTS deps)
      if(d MATCHES "^hw_")
        list(APPEND todo ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The layer check: every #include "..." of a module's files must name a header of the module
# itself or of a module it depends on (directly or through others). It runs as part of every
# build, so an include that points up a layer fails the build, not a review.
function(hw_layer_check)
  get_property(modules GLOBAL PROPERTY HW_MODULES)
  set(table "")
  foreach(m IN LISTS modules)
    get_property(dirs GLOBAL PROPERTY HW_MODULE_DIRS_${m})
    hw_module_closure(${m} reach)
    set(allowed "")
    foreach(r IN LISTS reach)
      get_property(rdirs GLOBAL PROPERTY HW_MODULE_DIRS_${r})
      list(APPEND allowed ${rdirs})
    endforeach()
    string(REPLACE ";" "," dirs_csv "${dirs}")
    string(REPLACE ";" "," allowed_csv "${allowed}")
    string(APPEND table "${m}|${dirs_csv}|${allowed_csv}\n")
  endforeach()
  set(table_file ${PROJECT_BINARY_DIR}/layers.txt)
  file(WRITE ${table_file} "${table}")
  set(checked "")
  foreach(m IN LISTS modules)
    get_property(dirs GLOBAL PROPERTY HW_MODULE_DIRS_${m})
    foreach(dir IN LISTS dirs)
      file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h
           ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND checked ${files})
    endforeach()
  endforeach()
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/layers.ok
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table_file} -DSRC=${PROJECT_SOURCE_DIR}
            -DSTAMP=${PROJECT_BINARY_DIR}/layers.ok -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    DEPENDS ${checked} ${table_file} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    COMMENT "Checking that includes point down the layers")
  add_custom_target(hw_layer_check ALL DEPENDS ${PROJECT_BINARY_DIR}/layers.ok)
  # Libraries wait for the check, so a reversed include stops the build before anything links.
  foreach(m IN LISTS modules)
    get_target_property(type ${m} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${m} hw_layer_check)
    endif()
  endforeach()
endfunction()
