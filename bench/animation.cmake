# Animators and navigation agents (run by hand: build/release/bench/bench_animation).
game_bench(bench_animation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_bench.cpp LIBS game::engine)
