# The game at scale: a horde of main zombies on a level, in process and with the fight report of the
# headless program (run by hand: build/release/bench/bench_horde).
game_bench(bench_horde SOURCES ${CMAKE_CURRENT_LIST_DIR}/horde_bench.cpp ${PROJECT_SOURCE_DIR}/apps/play/combat_report.cpp
           LIBS game::gameplay game::engine)
target_compile_definitions(bench_horde PRIVATE GAME_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
