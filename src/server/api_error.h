// The errors of the API's versioned paths (/api/v1/...) as data: the
// message, the member of the request it is about and a code from a small
// fixed set, so that a client places an error beside its field and decides
// what to do without reading the message. Every refusal under /api/v1/,
// from a wrong Host header to a value out of range, answers in this shape:
// {"error": {"message": ..., "member": ... or null, "code": ...}}.

#ifndef QUORVEL_SERVER_API_ERROR_H_
#define QUORVEL_SERVER_API_ERROR_H_

#include <string>
#include <string_view>

#include "commands/command_line.h"

namespace quorvel::server {

// The codes, each named in the answer by its text (ErrorCodeName).
enum class ErrorCode {
  kBadRequest,            // "bad_request": malformed, or refused as a whole
  kUnknownMember,         // "unknown_member": no option of that name
  kDuplicateMember,       // "duplicate_member": given twice
  kBadValue,              // "bad_value": a value that does not read or fit
  kOutOfRange,            // "out_of_range": outside what is accepted
  kNotAllowed,            // "not_allowed": an option that is the server's
  kTooLarge,              // "too_large": past a cap
  kNotFound,              // "not_found": no such endpoint
  kMethodNotAllowed,      // "method_not_allowed"
  kUnsupportedMediaType,  // "unsupported_media_type"
  kHostRefused,           // "host_refused": a Host header not ours
  kOriginRefused,         // "origin_refused": another site's page
  kWriteFailed,           // "write_failed": the answer could not be made
  kUnavailable,           // "unavailable": busy, out of time or stopping
  kRequestTimeout,        // "request_timeout": not read whole in time
  kHeadersTooLarge,       // "headers_too_large"
};

std::string_view ErrorCodeName(ErrorCode code);

// The code of a usage error by its fault.
ErrorCode CodeOfFault(commands::UsageFault fault);

// The code of a transport-level refusal by its HTTP status (400, 403, 404,
// 405, 408, 413, 415, 421, 431, 500, 503); kBadRequest for another.
ErrorCode CodeOfStatus(int httpStatus);

// A refusal: its status, message, member (empty for none) and code, and
// the exit status the command line would give.
struct ApiError {
  int httpStatus = 400;
  std::string message;
  std::string member;
  ErrorCode code = ErrorCode::kBadRequest;
  int exitStatus = 2;
};

// A usage error of the typed reader or of a vehicle's values: 400 with
// its option as the member and the code of its fault.
ApiError RefusalOf(const commands::UsageError& error);

// `error` as the versioned paths write it, with a line end.
std::string ErrorBody(const ApiError& error);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_API_ERROR_H_
