// The descriptor types the generator reads, by their short names.
#pragma once

#include <google/protobuf/descriptor.h>

namespace kavro::gen {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::OneofDescriptor;
using google::protobuf::ServiceDescriptor;

}  // namespace kavro::gen
