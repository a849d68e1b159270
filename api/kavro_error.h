// Errors of the conversation with the game server.
#pragma once

#include <stdexcept>
#include <string>

#include "kavro/types/rpc.msg.h"

namespace kavro::api {

// A failure the server reported: an error reply's Error body, or a batch-level error.
class KavroError : public std::runtime_error {
 public:
  // Title "Error", code INTERNAL.
  explicit KavroError(const std::string& message)
      : KavroError("Error", message, types::ErrorCode::Internal) {}
  KavroError(std::string title, const std::string& message, types::ErrorCode code)
      : std::runtime_error(message), _title(std::move(title)), _code(code) {}

  const std::string& Title() const { return _title; }
  types::ErrorCode Code() const { return _code; }

 private:
  std::string _title;
  types::ErrorCode _code;
};

// No reply arrived: the host was unreachable, the connection broke, or the exchange was cancelled.
class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A plain http:// address for a host other than a loopback one.
class InsecureTransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kavro::api
