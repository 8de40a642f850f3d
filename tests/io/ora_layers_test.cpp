// What the layer work leaves in an OpenRaster file: the names, the layers
// made from layers.
#include <set>
#include <span>
#include <string>

#include "document/layer_groups.h"
#include "document/layer_merge.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_ora.h"
#include "io/ora_read.h"
#include "io/ora_write.h"
#include "io_fixture.h"
#include "support/layer_places.h"

namespace colvaro::testing {
namespace {

// The span only points into the string, so the string must outlive every use of it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Encodes the open document and decodes it again in memory. Failures here are only recorded, so a
// document still comes back and callers must check its layer count before indexing.
OraDocument SavedAndRead() {
  std::string bytes, error;
  EXPECT_TRUE(EncodeOra(CurrentDocumentForOra(), bytes, error)) << error;
  OraDocument doc;
  EXPECT_TRUE(DecodeOra(Bytes(bytes), doc, error)) << error;
  return doc;
}

class OraLayersTest : public IoTest {};

TEST_F(OraLayersTest, NamesAfterDeletesAreSavedWithoutRepeats) {
  for (int i = 0; i < 6; ++i) AddLayer();  // Layer1 .. Layer7
  // Place 503 is the third layer, Layer3. Once it is gone, place 505 is Layer6, so the added layer
  // goes in at index 5.
  SetActivePlace(503);
  ASSERT_TRUE(DeleteLayer());
  SetActivePlace(505);
  AddLayer();
  ASSERT_TRUE(DuplicateEntry());
  const OraDocument doc = SavedAndRead();
  std::set<std::string> names;
  // A set would swallow a repeated name, so each insertion must report that the name was new.
  for (const OraLayer& layer : doc.layers) EXPECT_TRUE(names.insert(layer.info.name).second) << layer.info.name;
  EXPECT_EQ(names, (std::set<std::string>{"Layer1", "Layer2", "Layer4", "Layer5", "Layer6", "Layer7", "Layer8",
                                          "Layer8 copy"}));
  ASSERT_EQ(doc.layers.size(), 8u);
  EXPECT_EQ(doc.layers[5].info.name, "Layer8");  // just above Layer6, which was active
  EXPECT_EQ(doc.layers[6].info.name, "Layer8 copy");
}

TEST_F(OraLayersTest, KeepTheTransparencyIsSavedAsAlphaPreserveAndReadBack) {
  AddLayer();
  LayerAt(502)->keepAlpha = 1;
  std::string bytes, error;
  ASSERT_TRUE(EncodeOra(CurrentDocumentForOra(), bytes, error)) << error;
  OraDocument doc;
  ASSERT_TRUE(DecodeOra(Bytes(bytes), doc, error)) << error;
  ASSERT_EQ(doc.layers.size(), 2u);
  EXPECT_FALSE(doc.layers[0].info.keepAlpha);
  EXPECT_TRUE(doc.layers[1].info.keepAlpha);
  // An attribute the reader does not use would turn up here; an empty list shows it was taken as
  // keepAlpha alone.
  EXPECT_TRUE(doc.layers[1].info.otherAttributes.empty());
}

}  // namespace
}  // namespace colvaro::testing
