// A picture for drawing tests: fixed pixels, or one that never decodes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WLGraphic.h"

// A picture with fixed pixels, or one that never decodes (like a metafile without a renderer).
class TTestGraphic : public TWLGraphic {
public:
  TTestGraphic(int w, int h, std::vector<uint32_t> pixels, bool decodes = true)
      : W(w), H(h), Pixels(std::move(pixels)), Decodes(decodes) {}
  std::string ClassName() const override { return Decodes ? "TTestGraphic" : "TMetafile"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TTestGraphic>(*this); }
  bool LoadFromBytes(std::string_view) override { return false; }
  std::string SaveToBytes() const override { return {}; }
  int Width() const override { return W; }
  int Height() const override { return H; }
  bool Decode(TWLRasterImage& out, int64_t) const override {
    if (!Decodes) return false;
    out.Width = W;
    out.Height = H;
    out.Pixels = Pixels;
    return true;
  }
  int W, H;
  std::vector<uint32_t> Pixels;
  bool Decodes;
};
