// The page the server serves, compiled into the program: its HTML,
// stylesheet, script and icon, each by the path it is asked for. The files
// beside this header are turned into string constants when the program is
// built (cmake/embed_page.cmake), so nothing is read from disk at run time
// and nothing is fetched from another host. Each is also held compressed
// with gzip, for a browser that accepts it.

#ifndef QUORVEL_PAGE_PAGE_ASSETS_H_
#define QUORVEL_PAGE_PAGE_ASSETS_H_

#include <string_view>

namespace quorvel::page {

struct PageAsset {
  std::string_view path;         // "/", "/quorvel.js"
  std::string_view contentType;  // "text/html; charset=utf-8"
  std::string_view body;
  std::string_view gzipBody;  // body as `gzip -n -9` writes it
};

// The asset served at `path`; null for none.
const PageAsset* FindPageAsset(std::string_view path);

}  // namespace quorvel::page

#endif  // QUORVEL_PAGE_PAGE_ASSETS_H_
