#include "document/workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace colvaro::testing {
namespace {

// Names the current document (through a string made here: GCC 12 warns
// falsely on a short literal assigned to a member string at -O3).
void Name(const std::string& name) { CurrentDocument().name = name; }

// Closes every document but one new, empty one.
void CloseAllButOne() {
  while (DocumentCount() > 1) CloseDocumentAt(0);
  CloseDocumentAt(0);
}

TEST(WorkspaceTest, DocumentsAreAddedClosedAndKeepTheirSerials) {
  CloseAllButOne();
  const DocumentSerial first = CurrentSerial();
  Name(std::string("doc ") + "a");
  EXPECT_EQ(AddDocument(), 1u);
  Name(std::string("doc ") + "b");
  EXPECT_EQ(AddDocument(), 2u);
  Name(std::string("doc ") + "c");
  const DocumentSerial b = SerialOf(1), c = SerialOf(2);
  EXPECT_NE(first, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(FindDocument(b)->name, "doc b");

  // Closing the current one makes the one after it current, else the one before.
  MakeCurrent(1);
  CloseDocumentAt(1);
  EXPECT_EQ(CurrentDocument().name, "doc c");
  EXPECT_EQ(FindDocument(b), nullptr);
  EXPECT_EQ(IndexOf(b), DocumentCount());
  CloseDocumentAt(1);
  EXPECT_EQ(CurrentDocument().name, "doc a");
  EXPECT_EQ(IndexOf(first), 0u);

  // Closing one before the current keeps the same document current.
  AddDocument();
  Name(std::string("doc ") + "d");
  CloseDocumentAt(0);
  EXPECT_EQ(CurrentDocument().name, "doc d");

  // The last one closed leaves a new, empty one with a serial never given before.
  const DocumentSerial d = CurrentSerial();
  CloseDocumentAt(0);
  EXPECT_EQ(DocumentCount(), 1u);
  EXPECT_EQ(CurrentDocument().name, Document{}.name);
  for (DocumentSerial s : {first, b, c, d}) EXPECT_NE(CurrentSerial(), s);
}

}  // namespace
}  // namespace colvaro::testing
