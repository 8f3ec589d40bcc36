// The test main of the tables folder: the table kind is registered as the program registers it.
#include <gtest/gtest.h>

#include "platform/WLGraphic.h"
#include "tables/WLTable.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  RegisterStandardGraphicClasses();
  RegisterTableItemKind();
  return RUN_ALL_TESTS();
}
