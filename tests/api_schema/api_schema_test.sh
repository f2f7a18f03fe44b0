#!/usr/bin/env bash
# The API's OpenAPI description, checked by an OpenAPI 3.1 validator, and
# real answers of a running `quorvel serve`, refusals included, checked
# against the description's schemas (answers_match_schemas.mjs). The npm
# packages it needs are those of package-lock.json, installed with npm ci
# into the build tree.
# Usage: api_schema_test.sh QUORVEL WORK_FOLDER
set -euo pipefail
quorvel=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work"
# A lock file changed since the last install asks for a new one.
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" ||
   [ ! -d "$work/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
# The script beside its packages, where node resolves its imports.
cp "$here/answers_match_schemas.mjs" "$work/"
node "$work/answers_match_schemas.mjs" "$quorvel"
