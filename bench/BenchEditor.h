// An editor on the fixed surface with a windowless host: what the editing benchmarks drive.
#pragma once

#include <memory>

#include "editing/WLEWLData.h"
#include "engine/WLStyle.h"
#include "layout/WLViewerHost.h"
#include "layout/Wordloom.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

class TBenchEditControl : public TCustomWordloom {
public:
  TBenchEditControl()
      : TCustomWordloom([](TCustomWordloom& c) { return std::make_unique<TWLEditWLData>(c); }) {}
  TWLEditWLData& Doc() { return static_cast<TWLEditWLData&>(GetData()); }
};

struct TBenchEditorBase {
  TWLFixedCanvas Canvas;
  TWLWindowlessHost Host{Canvas};
  std::shared_ptr<TWLStyle> Style = std::make_shared<TWLStyle>();
  TBenchEditControl Ctl;

  void Attach(int Width, int Height) {
    Ctl.SetStyle(Style);
    Ctl.SetHost(&Host);
    Ctl.SetWindowSize(Width, Height);
  }
};

}  // namespace
