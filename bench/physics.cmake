game_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_step_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/physics_query_bench.cpp
           LIBS game::engine)
