# The play-through soak: the game played again and again in one run, with the headless program's fight
# report, printing whether memory stays flat.
game_bench(bench_play_soak SOURCES ${CMAKE_CURRENT_LIST_DIR}/play_soak_bench.cpp
           ${PROJECT_SOURCE_DIR}/apps/play/combat_report.cpp LIBS game::gameplay game::engine)
target_compile_definitions(bench_play_soak PRIVATE GAME_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
