# The record commands' exit codes and error lines.
add_test(NAME record_command
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/interop/record_command_test.sh
                 $<TARGET_FILE:recordtool> ${CMAKE_BINARY_DIR}/record_command_work)
set_tests_properties(record_command PROPERTIES LABELS "unit")

find_program(HW_MCS mcs)
find_program(HW_MONO mono)
if(NOT HW_MCS OR NOT HW_MONO)
  message(STATUS "mcs/mono not found: the save-record interop test is skipped")
  return()
endif()

# Cross-checks the save records against the platform serializer running on Mono: the C# peer is
# compiled at build time into the build folder (never committed) as "Assembly-CSharp", the library
# name our writer records, so Mono resolves our files to its own record classes.
set(HW_INTEROP_EXE ${CMAKE_BINARY_DIR}/interop/Assembly-CSharp.exe)
add_custom_command(
  OUTPUT ${HW_INTEROP_EXE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/interop
  COMMAND ${HW_MCS} -nologo -optimize+ -out:${HW_INTEROP_EXE}
          ${PROJECT_SOURCE_DIR}/tests/interop/RecordInterop.cs
  DEPENDS ${PROJECT_SOURCE_DIR}/tests/interop/RecordInterop.cs
  COMMENT "Compiling the C# record peer")
add_custom_target(record_interop_peer ALL DEPENDS ${HW_INTEROP_EXE})
add_dependencies(recordtool record_interop_peer)

file(GLOB HW_RECORD_FIXTURES ${PROJECT_SOURCE_DIR}/tests/game/data/records/fixtures/*.vp)
add_test(NAME interop_records
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/interop/interop_test.sh
                 ${HW_MONO} ${HW_INTEROP_EXE} $<TARGET_FILE:recordtool>
                 ${CMAKE_BINARY_DIR}/interop/work ${HW_RECORD_FIXTURES})
set_tests_properties(interop_records PROPERTIES LABELS "interop" TIMEOUT 300)
