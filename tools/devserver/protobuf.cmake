# The devserver's libprotobuf classes, generated with protoc --cpp_out: an independent codec of
# the schema. Included from the top level, ahead of the game libraries: Ninja starts ready steps
# in the order of the build file, and the master classes are the longest single compile of the
# test build, which everything else would otherwise finish waiting for.
find_package(Protobuf REQUIRED)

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
# Like the rest of the devserver, not built for ThreadSanitizer (libprotobuf's headers change
# their inline layouts under it, the shared library does not).
if(KAVRO_TSAN)
  get_target_property(devserver_pb_options kavro_devserver_pb COMPILE_OPTIONS)
  list(REMOVE_ITEM devserver_pb_options -fsanitize=thread)
  set_target_properties(kavro_devserver_pb PROPERTIES COMPILE_OPTIONS "${devserver_pb_options}")
endif()
