# One benchmark program per file in bench/; built by CI, run by hand.
file(GLOB bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
foreach(src IN LISTS bench_sources)
  get_filename_component(stem ${src} NAME_WE)
  add_executable(bench_${stem} ${src})
  target_link_libraries(bench_${stem} PRIVATE hw_game benchmark::benchmark)
  # The tests' support headers (temporary folders) serve the benchmarks too.
  target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endforeach()
