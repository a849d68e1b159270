# kavro_test_executable(TARGET)
# Build settings of a test program, and its tests registered with CTest (run with the source and
# build folders in KAVRO_SOURCE_DIR and KAVRO_BINARY_DIR). Its own files (the code under test is in the libraries,
# compiled as configured) build unoptimised in the debug builds: gtest and template code that
# the optimiser spent most of the test build on, and that runs for milliseconds. The test files
# also build in unity batches of up to KAVRO_TEST_UNITY_FILES files of one folder, which parse
# the headers they share and instantiate their templates once. So the names that a test file
# keeps to itself (its unnamed namespace) must differ from those of the other test files of its
# folder; a file that cannot join opts out with the source property SKIP_UNITY_BUILD_INCLUSION.
# Other sources of the program (generated classes) build on their own.
set(KAVRO_TEST_UNITY_FILES 8 CACHE STRING "Test files of one folder per unity batch (0 or 1: no unity build)")
function(kavro_test_executable target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KAVRO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "KAVRO_BINARY_DIR=set:${CMAKE_BINARY_DIR}")
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  if(NOT KAVRO_TEST_UNITY_FILES GREATER 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "_test\\.cpp$")
  list(SORT sources)
  # Folder by folder: as few batches as the size allows, their sizes as even as can be.
  set(groups)
  foreach(f IN LISTS sources)
    get_filename_component(dir ${f} ABSOLUTE)
    get_filename_component(dir ${dir} DIRECTORY)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${dir}" group)
    list(APPEND groups ${group})
    list(APPEND files_${group} ${f})
  endforeach()
  list(REMOVE_DUPLICATES groups)
  foreach(group IN LISTS groups)
    list(LENGTH files_${group} n)
    math(EXPR batches "(${n} + ${KAVRO_TEST_UNITY_FILES} - 1) / ${KAVRO_TEST_UNITY_FILES}")
    set(i 0)
    foreach(f IN LISTS files_${group})
      math(EXPR batch "${i} * ${batches} / ${n}")
      math(EXPR i "${i} + 1")
      set_source_files_properties(${f} PROPERTIES UNITY_GROUP ${group}_${batch})
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# kavro_declare_folder(DIR TARGET): the library that holds the sources of DIR (relative to the
# source tree); kavro_library_of(FILE VAR) sets VAR to the library of the deepest declared folder
# holding FILE, or to the whole game (kavro). Programs beside the code (benchmarks, fuzz
# targets) link just that library.
function(kavro_declare_folder dir target)
  set_property(GLOBAL APPEND PROPERTY KAVRO_FOLDERS "${dir}=${target}")
endfunction()
function(kavro_library_of file var)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
  get_property(folders GLOBAL PROPERTY KAVRO_FOLDERS)
  set(best kavro)
  set(best_length 0)
  foreach(entry IN LISTS folders)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
    set(dir ${CMAKE_MATCH_1})
    set(target ${CMAKE_MATCH_2})
    string(LENGTH "${dir}" length)
    string(FIND "${rel}" "${dir}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${target})
      set(best_length ${length})
    endif()
  endforeach()
  set(${var} ${best} PARENT_SCOPE)
endfunction()

# kavro_library(NAME DIRS dir... DEPS dep... [EXCLUDE regex...])
# A static library of every .cpp below the given folders, except tests (*_test.cpp),
# benchmarks (*_bench.cpp), fuzz targets (*_fuzz.cpp) and files whose path matches an EXCLUDE
# pattern. The tests beside the code form one
# test executable NAME_tests, registered with CTest. The tests are defined first: Ninja starts
# ready steps in the order of the build file, and the test batches are the longer compiles,
# which must not be left to the end of the build.
function(kavro_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  set(sources)
  set(tests)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(pattern IN LISTS ARG_EXCLUDE)
      list(FILTER found EXCLUDE REGEX "${pattern}")
    endforeach()
    foreach(f IN LISTS found)
      if(f MATCHES "_test\\.cpp$")
        list(APPEND tests ${f})
      elseif(f MATCHES "_(bench|fuzz)\\.cpp$")
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  foreach(dir IN LISTS ARG_DIRS)
    kavro_declare_folder(${dir} ${name})
  endforeach()
  if(KAVRO_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    kavro_test_executable(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} kavro_test_main GTest::gtest GTest::gmock)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kavro_precompile(TARGET HEADERS header... | REUSE_FROM other)
# Precompiles the headers nearly every file of TARGET includes (GCC only), or reuses the
# precompiled headers of a target built with the same flags. Off with -DKAVRO_PCH=OFF.
# ccache caches such files only with the sloppiness pch_defines,time_macros: when the build
# runs through a compiler launcher, the target's launcher adds it to the configured one.
function(kavro_precompile target)
  cmake_parse_arguments(ARG "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT KAVRO_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT TARGET ${target})
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
  # Keeps the precompiled header visible to ccache's preprocessor mode.
  target_compile_options(${target} PRIVATE -fpch-preprocess)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    if(NOT DEFINED KAVRO_PCH_SLOPPINESS)
      set(sloppiness "")
      find_program(KAVRO_CCACHE ccache)
      if(KAVRO_CCACHE)
        execute_process(COMMAND ${KAVRO_CCACHE} --get-config sloppiness
                        OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REGEX REPLACE "[ ,]+" ";" sloppiness "${sloppiness}")
      endif()
      list(APPEND sloppiness pch_defines time_macros)
      list(REMOVE_DUPLICATES sloppiness)
      list(JOIN sloppiness "," sloppiness)
      set(KAVRO_PCH_SLOPPINESS ${sloppiness} CACHE INTERNAL "ccache sloppiness of the precompiled-header targets")
    endif()
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 env CCACHE_SLOPPINESS=${KAVRO_PCH_SLOPPINESS} ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()
