# The game layer. The story and battle rule engines are pure libraries on their own; the rest
# of the game is one library, since its subsystems call each other both ways.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)

set(KAVRO_MESSAGES_TARGET "")
if(TARGET kavro_messages)
  set(KAVRO_MESSAGES_TARGET kavro_messages)
endif()

kavro_library(kavro_story_engine DIRS story/engine DEPS kavro_base PkgConfig::RE2)
kavro_library(kavro_data DIRS data DEPS kavro_base ${KAVRO_MESSAGES_TARGET})
kavro_library(kavro_battle_engine DIRS battle/engine DEPS kavro_base kavro_data ${KAVRO_MESSAGES_TARGET})
# Nearly every file of these targets includes the master and user message classes.
kavro_precompile(kavro_data REUSE_FROM kavro_messages)
kavro_precompile(kavro_battle_engine REUSE_FROM kavro_messages)
kavro_precompile(kavro_data_tests HEADERS <gtest/gtest.h> <gmock/gmock.h>
                 [["kavro/types/master.msg.h"]] [["kavro/types/user.msg.h"]])
kavro_precompile(kavro_battle_engine_tests REUSE_FROM kavro_data_tests)
# Its alias `Battle` names another type than the fleet test's class of that name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/battle/engine/battle_unit_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Without the debug tools the game has no debug scene, panel, test scene, performance overlay or asset tool:
# the battle's debug hooks (battle/scene/battle_debug.h) keep nothing, the frame timing service
# (debug/profiling/custom_player_loop.h) stays.
# The sources that exist only with the debug tools (bench/CMakeLists.txt reads it too).
set(KAVRO_DEBUG_ONLY "^${CMAKE_SOURCE_DIR}/debug/((overlay|battle|tools|sandbox)/|profiling/(profiling_ui|profiling_meter|precull))")
set(KAVRO_DEBUG_EXCLUDE "")
if(NOT KAVRO_DEBUG_TOOLS)
  set(KAVRO_DEBUG_EXCLUDE "${KAVRO_DEBUG_ONLY}")
endif()
kavro_library(kavro
  DIRS framework binding ui api shell battle/scene battle/hud story/manager story/presentation screens debug
  DEPS kavro_engine kavro_data kavro_story_engine kavro_battle_engine ${KAVRO_MESSAGES_TARGET}
  EXCLUDE ${KAVRO_DEBUG_EXCLUDE})
if(KAVRO_DEBUG_TOOLS)
  target_compile_definitions(kavro PUBLIC KAVRO_DEBUG_TOOLS=1)
endif()

# GCC 12 reports the std::function members inside std::regex's compiled state as maybe
# uninitialized where the binding's pattern check builds a std::regex.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/binding/data_binding.cpp PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
endif()
