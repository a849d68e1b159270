// kavro-msg TYPE          reads one binary message of full type name TYPE on stdin, prints its JSON text
// kavro-msg --write TYPE  parses it and writes it back to stdout in binary
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "messages/message.h"

namespace {

constexpr const char* kUsage =
    "usage: kavro-msg [--write] TYPE < message.bin\n"
    "Reads one binary message of the full type name TYPE (e.g. kavro.api.types.user.All) on stdin\n"
    "and prints its JSON text; with --write, parses it and writes it back in binary.\n";

}  // namespace

int main(int argc, char** argv) {
  bool write = false;
  std::string type;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--write") {
      write = true;
    } else if (type.empty()) {
      type = a;
    } else {
      type.clear();
      break;
    }
  }
  if (type.empty()) {
    std::cerr << kUsage;
    return 1;
  }
  auto factory = kavro::messages::Registry::Find(type);
  if (!factory) {
    std::cerr << "kavro-msg: unknown message type " << type << "\n";
    return 1;
  }
  std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  auto message = factory();
  try {
    message->MergeFromBytes(input);
  } catch (const kavro::messages::InvalidDataError& e) {
    std::cerr << "kavro-msg: malformed " << type << ": " << e.what() << "\n";
    return 1;
  }
  if (write) {
    std::string out = message->ToBytes();
    std::fwrite(out.data(), 1, out.size(), stdout);
  } else {
    std::cout << message->ToString() << "\n";
  }
  return std::cout.good() ? 0 : 1;
}
