// The API's description in OpenAPI 3.1, served at GET /api/v1/openapi.json:
// every path under /api/v1/, the members each takes (openapi_members.h),
// and the schema of every answer, errors included, made from the same
// tables as the answers (the figures, the parameters, the error codes) so
// that a client can check an answer against it.

#ifndef QUORVEL_SERVER_OPENAPI_DOCUMENT_H_
#define QUORVEL_SERVER_OPENAPI_DOCUMENT_H_

#include <string>

namespace quorvel::server {

// The document as JSON text, with a line end; made once, then the same.
// Safe to call from several threads at once.
const std::string& OpenApiDocument();

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_OPENAPI_DOCUMENT_H_
