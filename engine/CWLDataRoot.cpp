/*
 * Passes each request of the container to the matching host hook, a std::function the host may set
 * or leave empty. An empty hook yields null where a result is expected and otherwise does nothing,
 * so a document works with no host at all. The constructor makes sure there is a style sheet to
 * start with.
 */
#include "engine/CWLDataRoot.h"

#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"

TWLStandaloneData::TWLStandaloneData(std::shared_ptr<TWLStyle> style)
    : Style(style ? std::move(style) : std::make_shared<TWLStyle>()) {}

// Clear runs here, while Style and the hooks still exist and virtual calls still reach this class.
TWLStandaloneData::~TWLStandaloneData() { Clear(); }

std::unique_ptr<TWLGraphic> TWLStandaloneData::WLFPictureNeeded(const std::string& Name, const std::string& Tag) {
  return OnPictureNeeded ? OnPictureNeeded(Name, Tag) : nullptr;
}

std::unique_ptr<TWLControl> TWLStandaloneData::WLFControlNeeded(const std::string& Name, const std::string& Tag) {
  return OnControlNeeded ? OnControlNeeded(Name, Tag) : nullptr;
}

std::shared_ptr<TWLImageList> TWLStandaloneData::WLFImageListNeeded(int ImageListTag) {
  return OnImageListNeeded ? OnImageListNeeded(ImageListTag) : nullptr;
}

std::shared_ptr<TWLImageList> TWLStandaloneData::WLFImageListByName(const std::string& Name) {
  return OnImageListByName ? OnImageListByName(Name) : nullptr;
}

void TWLStandaloneData::WLFCustomProperty(TCustomWLItemInfo* Item, const std::string& Name, const std::string& Value) {
  if (OnCustomProperty) OnCustomProperty(Item, Name, Value);
}

void TWLStandaloneData::ControlAction(TWLControlAction Action, int ItemNo, TWLControl* Control) {
  if (OnControlAction) OnControlAction(Action, ItemNo, Control);
}
