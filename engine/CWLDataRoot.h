// TWLStandaloneData: a root document that answers the container's questions from its own fields
// (no viewer or editor control): for the command line, conversions, the clipboard and tests.
#pragma once

#include <functional>
#include <memory>

#include "engine/CWLData.h"

class TWLStandaloneData : public TCustomWLData {
public:
  // Without a style sheet the document makes a default one.
  explicit TWLStandaloneData(std::shared_ptr<TWLStyle> Style = nullptr);
  ~TWLStandaloneData() override;

  std::shared_ptr<TWLStyle> Style;
  // Tags are strings in this program.
  TWLOptions Options = wlDefaultOptions | wloTagsArePChars;
  TWLFOptions WLFOptions = wlDefaultWLFOptions;
  TWLRTFOptions RTFOptions = 14;
  TWLFWarnings WLFWarnings = 0;
  TWLFReaderStyleMode WLFTextStylesReadMode = wlf_sInsertMerge;
  TWLFReaderStyleMode WLFParaStylesReadMode = wlf_sInsertMerge;
  // List levels name their image list by tag (else by the list's name, see OnImageListByName).
  bool ImageListsByTag = true;

  // Host hooks of the WLF reader and writer (unset: nothing supplied).
  std::function<std::unique_ptr<TWLGraphic>(const std::string& Name, const std::string& Tag)> OnPictureNeeded;
  std::function<std::unique_ptr<TWLControl>(const std::string& Name, const std::string& Tag)> OnControlNeeded;
  std::function<std::shared_ptr<TWLImageList>(int Tag)> OnImageListNeeded;
  std::function<std::shared_ptr<TWLImageList>(const std::string& Name)> OnImageListByName;
  std::function<void(TCustomWLItemInfo* Item, const std::string& Name, const std::string& Value)> OnCustomProperty;
  std::function<void(TWLControlAction Action, int ItemNo, TWLControl* Control)> OnControlAction;

  TWLOptions GetOptions() const override { return Options; }
  void SetOptions(TWLOptions Value) override { Options = Value; }
  TWLFOptions GetWLFOptions() const override { return WLFOptions; }
  void SetWLFOptions(TWLFOptions Value) override { WLFOptions = Value; }
  TWLRTFOptions GetRTFOptions() const override { return RTFOptions; }
  void SetRTFOptions(TWLRTFOptions Value) override { RTFOptions = Value; }
  TWLFWarnings GetWLFWarnings() const override { return WLFWarnings; }
  void SetWLFWarnings(TWLFWarnings Value) override { WLFWarnings = Value; }
  TWLFReaderStyleMode GetWLFTextStylesReadMode() const override { return WLFTextStylesReadMode; }
  TWLFReaderStyleMode GetWLFParaStylesReadMode() const override { return WLFParaStylesReadMode; }
  TWLStyle* GetStyleSheet() const override { return Style.get(); }

  std::unique_ptr<TWLGraphic> WLFPictureNeeded(const std::string& Name, const std::string& Tag) override;
  std::unique_ptr<TWLControl> WLFControlNeeded(const std::string& Name, const std::string& Tag) override;
  std::shared_ptr<TWLImageList> WLFImageListNeeded(int ImageListTag) override;
  bool WLFImageListsByTag() const override { return ImageListsByTag; }
  std::shared_ptr<TWLImageList> WLFImageListByName(const std::string& Name) override;
  void WLFCustomProperty(TCustomWLItemInfo* Item, const std::string& Name, const std::string& Value) override;
  void ControlAction(TWLControlAction Action, int ItemNo, TWLControl* Control) override;
};
