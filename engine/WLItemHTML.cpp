// The HTML of the built-in non-text items.
#include "engine/WLItemKinds.h"

void TCustomWLItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}
void TWLBreakItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}
void TWLGraphicItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}
void TWLBulletItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}
void TWLTabItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}
void TWLMarkerItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}
