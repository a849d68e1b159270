#include "base/byte_writer.h"

#include <algorithm>
#include <utility>

namespace base {

void ByteWriter::Grow(size_t n) {
  // Steps just below the size (2 KB by default) from which the C library fills by a string
  // instruction, that is, per byte.
  constexpr size_t kStep = 2016;
  const size_t used = static_cast<size_t>(_at - _out.data());
  _out.resize(std::max(used + n, _out.size() + kStep));
  _at = _out.data() + used;
  _end = _out.data() + _out.size();
}

std::string ByteWriter::Take() {
  _out.resize(static_cast<size_t>(_at - _out.data()));
  std::string bytes = std::move(_out);
  _out = std::string();
  _at = _out.data();
  _end = _at;
  return bytes;
}

}  // namespace base
