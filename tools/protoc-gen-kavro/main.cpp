// protoc plugin: generates the C++ message classes, enum helpers and service stubs.
//
// Parameters (comma separated): chunks=<file.proto>:<n> splits a file's definitions over n
// sources; partials=<path> names the mapping file of hand-written members; registry emits the
// type registration source for all files of the run.

#include <google/protobuf/compiler/code_generator.h>
#include <google/protobuf/compiler/plugin.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/protoc-gen-kavro/generator.h"

int main(int argc, char* argv[]) {
  kavro::gen::Generator generator;
  return google::protobuf::compiler::PluginMain(argc, argv, &generator);
}
