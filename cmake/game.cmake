# The game layer. The story and battle rule engines and the data members are pure libraries on
# their own; the rest of the game is built in layers (below). scripts/check-includes reads the
# rules of every folder here: a pure library includes its own folder and what its DEPS link
# (taken transitively), a game layer what its line below says.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)

set(KAVRO_MESSAGES_TARGET "")
if(TARGET kavro_messages)
  set(KAVRO_MESSAGES_TARGET kavro_messages)
endif()

kavro_library(kavro_story_engine DIRS story DEPS kavro_base PkgConfig::RE2)
kavro_library(kavro_data DIRS data DEPS kavro_base ${KAVRO_MESSAGES_TARGET})
kavro_library(kavro_battle_engine DIRS battle DEPS kavro_base kavro_data ${KAVRO_MESSAGES_TARGET})
# kavro_include_exception(DIR header...): single headers a folder may include beside what it
# links; only scripts/check-includes reads these lines.
function(kavro_include_exception)
endfunction()
# The colour members of the data layer return the engine's colour, a header-only value type.
kavro_include_exception(data engine/core/color.h)
# Nearly every file of these targets includes the master and user message classes.
kavro_precompile(kavro_data REUSE_FROM kavro_messages)
kavro_precompile(kavro_battle_engine REUSE_FROM kavro_messages)
kavro_precompile(kavro_data_tests HEADERS <gtest/gtest.h> <gmock/gmock.h>
                 [["kavro/types/master.msg.h"]] [["kavro/types/user.msg.h"]])
kavro_precompile(kavro_battle_engine_tests REUSE_FROM kavro_data_tests)
# Its alias `Battle` names another type than the fleet test's class of that name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/battle/battle_unit_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Without the debug tools the game has no debug scene, panel, test scene, performance overlay or asset tool:
# the battle's debug hooks (scenes/battle/battle_debug.h) keep nothing, the frame timing service
# (debug/profiling/custom_player_loop.h) stays.
# The sources that exist only with the debug tools (bench/CMakeLists.txt reads it too).
set(KAVRO_DEBUG_ONLY "^${CMAKE_SOURCE_DIR}/debug/((overlay|battle|tools|sandbox)/|profiling/(profiling_ui|profiling_meter|precull))")
set(KAVRO_DEBUG_EXCLUDE "")
if(NOT KAVRO_DEBUG_TOOLS)
  set(KAVRO_DEBUG_EXCLUDE "${KAVRO_DEBUG_ONLY}")
endif()
# What every game layer lies above (the lowest layer links it; scripts/check-includes reads it).
set(KAVRO_GAME_BASE kavro_engine kavro_data kavro_story_engine kavro_battle_engine ${KAVRO_MESSAGES_TARGET})
# kavro_game_layer(NAME DIRS dir... [USES layer...] [EXCLUDE regex...])
# The library kavro_NAME of the folders and its test program kavro_NAME_tests (kavro_library).
function(kavro_game_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;USES;EXCLUDE" ${ARGN})
  set(deps)
  foreach(layer IN LISTS ARG_USES)
    list(APPEND deps kavro_${layer})
  endforeach()
  if(NOT deps)
    set(deps ${KAVRO_GAME_BASE})
  endif()
  kavro_library(kavro_${name} DIRS ${ARG_DIRS} DEPS ${deps} EXCLUDE ${ARG_EXCLUDE})
  # The debug builds compile the layers unoptimised, as they do the tests: at -O1 they took
  # about 40% longer to compile, for a suite that spent about a tenth less CPU time.
  target_compile_options(kavro_${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# The rest of the game in the layers of its inner order, low to high. A layer holds the
# folders it names and links the layers it USES (and, below every layer, the engine, the pure
# engines and the message classes); scripts/check-includes reads the same lines (a folder
# includes only its own layer and the layers it uses, transitively). app/ stands above them all.
kavro_game_layer(framework DIRS framework)
kavro_game_layer(binding DIRS binding USES framework)
kavro_game_layer(ui DIRS ui USES binding)
kavro_game_layer(api DIRS api USES ui)
kavro_game_layer(shell DIRS shell USES api)
kavro_game_layer(scenes DIRS scenes USES shell)
kavro_game_layer(screens DIRS screens USES scenes)
kavro_game_layer(debug DIRS debug USES screens EXCLUDE ${KAVRO_DEBUG_EXCLUDE})
if(KAVRO_DEBUG_TOOLS)
  target_compile_definitions(kavro_framework PUBLIC KAVRO_DEBUG_TOOLS=1)
endif()
# Nearly every file of the screens and of the tests from the shell up includes the message
# classes and the engine's controls; the lower layers mostly do not, and a precompiled header
# would cost them more than it saves.
set(KAVRO_GAME_PCH [["engine/core/node.h"]] [["engine/task/task.h"]] [["engine/ui/controls.h"]]
    [["kavro/types/master.msg.h"]] [["kavro/types/user.msg.h"]] [["kavro/types/rpc.msg.h"]] [["kavro/api.msg.h"]])
kavro_precompile(kavro_screens HEADERS ${KAVRO_GAME_PCH})
# Through this precompiled header GCC 12 reports, in optimised builds, the standard library's
# inlined string copies that it leaves unreported without one: the false warnings of GCC bug
# 105329's family (see -Wno-restrict at the top).
if(KAVRO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND
   CMAKE_BUILD_TYPE STREQUAL "Release")
  target_compile_options(kavro_screens PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()
kavro_precompile(kavro_shell_tests HEADERS <gtest/gtest.h> <gmock/gmock.h> ${KAVRO_GAME_PCH})
foreach(layer api scenes screens debug)
  kavro_precompile(kavro_${layer}_tests REUSE_FROM kavro_shell_tests)
endforeach()
# The whole game.
add_library(kavro INTERFACE)
target_link_libraries(kavro INTERFACE kavro_debug)

# GCC 12 reports the std::function members inside std::regex's compiled state as maybe
# uninitialized where the binding's pattern check builds a std::regex.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/binding/data_binding.cpp PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
endif()
