# Mesh, rendering and job benchmarks; each prints its time as a ratio to the lower bound of its work
# (the counter x_lower_bound).
game_bench(bench_mesh_bake SOURCES mesh_bake_bench.cpp LIBS game::engine)
game_bench(bench_mesh_remap SOURCES mesh_remap_bench.cpp LIBS game::dismemberment game::engine)
game_bench(bench_mesh_render SOURCES mesh_render_bench.cpp LIBS game::engine)
