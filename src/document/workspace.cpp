#include "document/workspace.h"

#include <memory>
#include <vector>

#include "document/tile_pool.h"

namespace colvaro {

namespace {

struct Workspace {
  std::vector<std::unique_ptr<Document>> open;
  std::size_t current = 0;
};

Workspace MakeWorkspace() {
  KeepTilePool();  // made first, so gone last: the documents' histories hand their tiles back to it
  Workspace w;
  w.open.push_back(std::make_unique<Document>());
  return w;
}

Workspace& Open() {
  static Workspace workspace = MakeWorkspace();
  return workspace;
}

}  // namespace

Document& CurrentDocument() {
  Workspace& w = Open();
  return *w.open[w.current];
}

void ResetCurrentDocument() { CurrentDocument() = Document{}; }

}  // namespace colvaro
