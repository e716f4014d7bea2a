# The dismemberment demonstration soak: the demo scene's characters exploded, cut and reset again and
# again, printing whether the pools, the assets and the native allocations stay flat.
game_bench(bench_demo_soak SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_soak_bench.cpp LIBS game::gameplay game::engine)
target_compile_definitions(bench_demo_soak PRIVATE GAME_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
