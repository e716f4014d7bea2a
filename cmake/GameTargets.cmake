# Shared settings for the project's own targets: warnings (errors in CI), sanitizers, include root.

set(GAME_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow)
if(GAME_WARNINGS_AS_ERRORS)
  list(APPEND GAME_WARNING_FLAGS -Werror)
endif()

if(GAME_SANITIZE)
  set(GAME_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(GAME_TSAN)
  set(GAME_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()

# game_target(<target>): our warnings, sanitizers and the repository root as include root.
function(game_target target)
  target_compile_options(${target} PRIVATE ${GAME_WARNING_FLAGS})
  if(GAME_SANITIZER_FLAGS)
    target_compile_options(${target} PRIVATE ${GAME_SANITIZER_FLAGS})
    target_link_options(${target} PUBLIC ${GAME_SANITIZER_FLAGS})
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zombie_action>)
endfunction()

# Project libraries register their classes by name in static initialisers, so programs take them
# whole. A library may not appear both whole and plain on one link line, so project libraries do not
# link each other: game_library records what a library uses and takes only its compile requirements,
# and game_link_whole links a program with the whole closure, each library once.

function(game_real_target out lib)
  if(TARGET ${lib})
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# game_library(<name> SOURCES ... USES <project libraries>): a static library game::<name>.
function(game_library name)
  cmake_parse_arguments(L "" "" "SOURCES;USES" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  add_library(game::${name} ALIAS ${name})
  game_target(${name})
  foreach(dep IN LISTS L_USES)
    if(NOT TARGET ${dep})
      continue()
    endif()
    game_real_target(real ${dep})
    target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${real},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PUBLIC $<TARGET_PROPERTY:${real},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${name} PUBLIC $<TARGET_PROPERTY:${real},INTERFACE_COMPILE_OPTIONS>)
    set_property(TARGET ${name} APPEND PROPERTY GAME_USES ${real})
  endforeach()
endfunction()

function(game_link_whole target)
  set(pending ${ARGN})
  set(closure "")
  while(pending)
    list(POP_FRONT pending lib)
    if(NOT TARGET ${lib})
      continue()
    endif()
    game_real_target(real ${lib})
    if(real IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${real})
    get_property(uses TARGET ${real} PROPERTY GAME_USES)
    list(APPEND pending ${uses})
  endwhile()
  foreach(lib IN LISTS closure)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# game_test(<name> SOURCES ... LIBS ... LABEL <label>)
function(game_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()  # a test folder whose tests have not been written yet
  endif()
  add_executable(${name} ${T_SOURCES})
  game_target(${name})
  game_link_whole(${name} ${T_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GAME_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets"
    GAME_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    GAME_SHARED_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata")
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABEL}" TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()
