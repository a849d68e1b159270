// Errors of the conversation with the game server.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "kavro/types/rpc.msg_fwd.h"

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

// A failure that carries a remote-call status code. The invokers here raise none; the type
// keeps the failure policy whole.
class CallStatusError : public std::runtime_error {
 public:
  enum class StatusCode { Ok = 0, Cancelled = 1, Unknown = 2, Internal = 13, Unavailable = 14 };
  CallStatusError(int statusCode, const std::string& detail)
      : std::runtime_error(detail), _statusCode(statusCode) {}
  int StatusCode() const { return _statusCode; }

 private:
  int _statusCode;
};

// One failure wrapping others, as a failed batch exchange reaches every recorded call.
class AggregateError : public std::runtime_error {
 public:
  explicit AggregateError(std::vector<std::exception_ptr> inner)
      : std::runtime_error("One or more errors occurred."), _inner(std::move(inner)) {}
  const std::vector<std::exception_ptr>& InnerExceptions() const { return _inner; }

 private:
  std::vector<std::exception_ptr> _inner;
};

// The kind of a failure and its text, for logs: "KavroError: <title>: <message> (code N)",
// "TransportError: ...", "AggregateError: ... [inner; inner]". Never a whole message body.
std::string DescribeFailure(const std::exception_ptr& failure);

// A plain http:// address for a host other than a loopback one.
class InsecureTransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kavro::api
