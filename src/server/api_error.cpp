/*
 * Turns the server's refusals into the error shape of the versioned paths. Usage faults and HTTP
 * statuses each map to a fixed code, and each code has its text name. RefusalOf builds a 400 error
 * from a command-line usage error. ErrorBody then writes any ApiError as {"error": {"message",
 * "member", "code"}}.
 */
#include "server/api_error.h"

#include "formats/json_writer.h"

namespace quorvel::server {

std::string_view ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kBadRequest:
      return "bad_request";
    case ErrorCode::kUnknownMember:
      return "unknown_member";
    case ErrorCode::kDuplicateMember:
      return "duplicate_member";
    case ErrorCode::kBadValue:
      return "bad_value";
    case ErrorCode::kOutOfRange:
      return "out_of_range";
    case ErrorCode::kNotAllowed:
      return "not_allowed";
    case ErrorCode::kTooLarge:
      return "too_large";
    case ErrorCode::kNotFound:
      return "not_found";
    case ErrorCode::kMethodNotAllowed:
      return "method_not_allowed";
    case ErrorCode::kUnsupportedMediaType:
      return "unsupported_media_type";
    case ErrorCode::kHostRefused:
      return "host_refused";
    case ErrorCode::kOriginRefused:
      return "origin_refused";
    case ErrorCode::kWriteFailed:
      return "write_failed";
    case ErrorCode::kUnavailable:
      return "unavailable";
    case ErrorCode::kRequestTimeout:
      return "request_timeout";
    case ErrorCode::kHeadersTooLarge:
      return "headers_too_large";
  }
  // Reached only for a value that no case names, such as an integer cast to ErrorCode; it is then
  // reported as "bad_request".
  return "bad_request";
}

ErrorCode CodeOfFault(commands::UsageFault fault) {
  switch (fault) {
    case commands::UsageFault::kUnknownName:
      return ErrorCode::kUnknownMember;
    case commands::UsageFault::kGivenTwice:
      return ErrorCode::kDuplicateMember;
    case commands::UsageFault::kBadValue:
      return ErrorCode::kBadValue;
    case commands::UsageFault::kOutOfRange:
      return ErrorCode::kOutOfRange;
    case commands::UsageFault::kOther:
      return ErrorCode::kBadRequest;
  }
  // Same fallback as ErrorCodeName: a fault with no case becomes a plain bad request.
  return ErrorCode::kBadRequest;
}

// Any status not listed, 400 among them, gives kBadRequest. Status 500 reads as write_failed,
// whatever caused it.
ErrorCode CodeOfStatus(int httpStatus) {
  switch (httpStatus) {
    case 403:
      return ErrorCode::kOriginRefused;
    case 404:
      return ErrorCode::kNotFound;
    case 405:
      return ErrorCode::kMethodNotAllowed;
    case 413:
      return ErrorCode::kTooLarge;
    case 415:
      return ErrorCode::kUnsupportedMediaType;
    case 421:
      return ErrorCode::kHostRefused;
    case 500:
      return ErrorCode::kWriteFailed;
    case 408:
      return ErrorCode::kRequestTimeout;
    case 431:
      return ErrorCode::kHeadersTooLarge;
    case 503:
      return ErrorCode::kUnavailable;
    default:
      return ErrorCode::kBadRequest;
  }
}

ApiError RefusalOf(const commands::UsageError& error) {
  // The option becomes the member. exitStatus keeps the struct's default of 2.
  return {400, error.message, error.option, CodeOfFault(error.fault)};
}

std::string ErrorBody(const ApiError& error) {
  std::string body;
  formats::JsonObject object(body);
  object.OpenNested("error");
  object.String("message", error.message);
  // An empty member is written as JSON null rather than "", so the member key is present in every
  // error body.
  if (error.member.empty()) {
    object.Null("member");
  } else {
    object.String("member", error.member);
  }
  object.String("code", ErrorCodeName(error.code));
  // The nested "error" object must close before the outer one, or the braces would not balance.
  object.CloseNested();
  object.Close();
  body.push_back('\n');
  return body;
}

}  // namespace quorvel::server
