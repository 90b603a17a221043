# Small stand-alone tools that need only their own libraries (no engine).
add_executable(recordtool tools/recordtool.cpp src/app/RecordCommand.cpp)
target_link_libraries(recordtool PRIVATE hw_game_records)

# Contact sheets of the levels, from the game's headless level runner (see docs/levels.md):
#   contactsheet --homeward PATH --assets DIR --scripts DIR --out DIR [--list NAME]... [--jobs N]
set(HW_CONTACTSHEET_SOURCES tools/contactsheet/ContactSheet.cpp tools/contactsheet/Runner.cpp
    tools/contactsheet/Sheet.cpp)
add_executable(contactsheet tools/contactsheet/main.cpp ${HW_CONTACTSHEET_SOURCES})
target_include_directories(contactsheet PRIVATE ${PROJECT_SOURCE_DIR}/tools/contactsheet)
# The engine's render library for its caption font, its data and io libraries for file reads,
# and the SDL image and font libraries.
target_link_libraries(contactsheet PRIVATE hw_engine_render hw_engine_data hw_engine_io SDL2::SDL2 SDL2_image::SDL2_image
                      SDL2_ttf::SDL2_ttf nlohmann_json::nlohmann_json)
