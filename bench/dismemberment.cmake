# Dismemberment benchmarks; each prints its time as a ratio to the lower bound of its work (the
# counter x_lower_bound).
if(TARGET game::dismemberment_test_character)
  game_bench(bench_explosion SOURCES explosion_bench.cpp LIBS game::dismemberment_test_character)
endif()
