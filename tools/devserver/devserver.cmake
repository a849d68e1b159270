# kavro-devserver: a local stand-in of the game server for development and tests. It is built on
# libprotobuf classes generated here with protoc --cpp_out, an independent codec of the schema.
# Included from the top level, ahead of the game libraries: Ninja starts ready steps in the
# order of the build file, and the master classes are the longest single compile of the test
# build, which everything else would otherwise finish waiting for; the server itself, which the
# cross-check tests wait for, has nothing else to wait for.
find_package(Protobuf REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

set(devserver_proto_dir ${CMAKE_SOURCE_DIR}/proto)
set(devserver_protos
  kavro/api.proto
  kavro/types/types.proto
  kavro/types/rpc.proto
  kavro/types/login.proto
  kavro/types/user.proto
  kavro/types/master.proto)
set(devserver_gen_dir ${CMAKE_BINARY_DIR}/tools/devserver/pb)
set(devserver_gen_sources)
set(devserver_proto_files)
foreach(p IN LISTS devserver_protos)
  string(REGEX REPLACE "\\.proto$" "" stem ${p})
  list(APPEND devserver_gen_sources ${devserver_gen_dir}/${stem}.pb.cc)
  list(APPEND devserver_proto_files ${devserver_proto_dir}/${p})
endforeach()
add_custom_command(
  OUTPUT ${devserver_gen_sources}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${devserver_gen_dir}
  COMMAND protobuf::protoc -I ${devserver_proto_dir} --cpp_out=${devserver_gen_dir} ${devserver_protos}
  DEPENDS ${devserver_proto_files}
  WORKING_DIRECTORY ${devserver_proto_dir}
  COMMENT "Generating the devserver's protobuf classes"
  VERBATIM)

add_library(kavro_devserver_pb OBJECT ${devserver_gen_sources})
target_include_directories(kavro_devserver_pb PUBLIC ${devserver_gen_dir})
target_link_libraries(kavro_devserver_pb PUBLIC protobuf::libprotobuf)
# Generated code is not ours to warn about. The debug builds compile it unoptimised: under the
# sanitizers the master classes alone took over a minute at -O1, half that at -O0.
target_compile_options(kavro_devserver_pb PRIVATE -w $<$<CONFIG:Debug>:-O0>)

set(devserver_dir ${CMAKE_CURRENT_LIST_DIR})
set(devserver_sources ${devserver_dir}/dev_server.cpp
  ${devserver_dir}/battle_calls.cpp
  ${devserver_dir}/debug_calls.cpp
  ${devserver_dir}/formation_calls.cpp
  ${devserver_dir}/home_calls.cpp
  ${devserver_dir}/lounge_calls.cpp
  ${devserver_dir}/shipyard_calls.cpp
  ${devserver_dir}/shop_calls.cpp
  ${devserver_dir}/gacha_calls.cpp
  ${devserver_dir}/training_calls.cpp)
add_executable(kavro-devserver ${devserver_dir}/main.cpp ${devserver_sources})
set_target_properties(kavro-devserver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools/devserver)
target_link_libraries(kavro-devserver PRIVATE kavro_devserver_pb PkgConfig::HTTPLIB
  nlohmann_json::nlohmann_json Threads::Threads)

# The devserver inside a program of the client's (local_server.h), for the benchmarks: the same
# sources with the namespace of the server's classes renamed, so that its libprotobuf classes
# and the client's own message classes of the same names do not collide. Objects, not an
# archive: the service descriptors register themselves and nothing else refers to them.
if(KAVRO_BENCH)
  add_library(kavro_local_devserver OBJECT EXCLUDE_FROM_ALL ${devserver_gen_sources} ${devserver_sources}
    ${devserver_dir}/local_server.cpp)
  target_compile_definitions(kavro_local_devserver PRIVATE kavro=kavro_local_devserver)
  target_include_directories(kavro_local_devserver PRIVATE ${devserver_gen_dir} PUBLIC ${devserver_dir})
  target_link_libraries(kavro_local_devserver PUBLIC protobuf::libprotobuf PkgConfig::HTTPLIB
    nlohmann_json::nlohmann_json Threads::Threads)
  set_source_files_properties(${devserver_gen_sources} PROPERTIES COMPILE_OPTIONS -w)
endif()

# The devserver is another process, not under test in a ThreadSanitizer build, and libprotobuf's
# headers change its inline layouts when compiled for ThreadSanitizer (the shared library is
# not): build it without.
if(KAVRO_TSAN)
  foreach(t IN ITEMS kavro_devserver_pb kavro-devserver)
    foreach(p IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
      get_target_property(options ${t} ${p})
      if(options)
        list(REMOVE_ITEM options -fsanitize=thread)
        set_target_properties(${t} PROPERTIES ${p} "${options}")
      endif()
    endforeach()
  endforeach()
endif()
