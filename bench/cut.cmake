# The cut's rebuild of the remaining body, as a ratio to a plain copy of the kept vertex streams and the
# index buffer (the counter x_lower_bound).
if(TARGET game::dismemberment_test_character)
  game_bench(bench_cut_rebuild SOURCES cut_rebuild_bench.cpp LIBS game::dismemberment_test_character)
endif()
