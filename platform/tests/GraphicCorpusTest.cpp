// Damaged pictures: every reader must refuse them cleanly, never crash or run away with memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/WLGraphicClasses.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Loads the bytes as every picture class and runs every query; true when some class decodes them.
bool AnyClassDecodes(const std::string& bytes) {
  bool decoded = false;
  for (const std::string& name : GraphicClassNames()) {
    std::unique_ptr<TWLGraphic> g = CreateGraphic(name);
    if (!g || !g->LoadFromBytes(bytes)) continue;
    EXPECT_GE(g->Width(), 0);
    EXPECT_GE(g->Height(), 0);
    (void)g->Clone()->SaveToBytes();
    TWLRasterImage img;
    if (g->DecodeForDisplay(img)) {
      decoded = true;
      EXPECT_EQ(img.Pixels.size(), static_cast<size_t>(img.Width) * img.Height);
    }
    if (auto* bmp = dynamic_cast<TBitmap*>(g.get())) {
      TBitmap again;
      (void)again.LoadFromDIB(bmp->DIBBytes());
    } else if (auto* mf = dynamic_cast<TMetafile*>(g.get())) {
      (void)mf->ExtractSingleBitmap();
    } else if (auto* icon = dynamic_cast<TIcon*>(g.get())) {
      for (size_t k = 0; k < icon->Entries().size(); ++k) decoded |= icon->DecodeEntry(k, img);
    }
  }
  return decoded;
}

}  // namespace

TEST(GraphicCorpus, DamagedPicturesFailCleanly) {
  RegisterStandardGraphicClasses();
  const std::filesystem::path dir = std::filesystem::path(INKMERE_TEST_DATA) / "pictures";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    ++count;
    EXPECT_FALSE(AnyClassDecodes(ReadFile(entry.path()))) << entry.path().filename();
  }
  EXPECT_GT(count, 30);
}
