#include "messages/message.h"

#include <map>
#include <mutex>

namespace kavro::messages {

// Defined by the generated registration file.
void RegisterGeneratedTypes();

std::string Message::ToString() const {
  std::string out;
  JsonWriter json(out);
  WriteJson(json);
  return out;
}

std::string Message::ToBytes() const {
  std::string out;
  // Room past the exact size: a write checks for the most it may take (a varint's ten bytes),
  // so the writer never grows the string near its end.
  out.reserve(CalculateSize() + Writer::kSlack);
  {
    Writer w(out);
    WriteWithCachedSizes(w);
  }
  return out;
}

void Message::MergeFromBytes(std::string_view data) {
  Reader r(data);
  MergeFrom(r);
}

namespace {
std::map<std::string, Registry::Factory, std::less<>>& Table() {
  static std::map<std::string, Registry::Factory, std::less<>> table;
  return table;
}
std::once_flag& Once() {
  static std::once_flag once;
  return once;
}
void EnsureRegistered() { std::call_once(Once(), [] { RegisterGeneratedTypes(); }); }
}  // namespace

void Registry::Register(std::string_view fullName, Factory factory) { Table()[std::string(fullName)] = factory; }

Registry::Factory Registry::Find(std::string_view fullName) {
  EnsureRegistered();
  auto it = Table().find(fullName);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() {
  EnsureRegistered();
  std::vector<std::string> names;
  for (const auto& [name, f] : Table()) names.push_back(name);
  return names;
}

}  // namespace kavro::messages
