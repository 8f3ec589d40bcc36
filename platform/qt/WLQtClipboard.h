// The desktop clipboard through QClipboard, and the conversions between our data objects and
// QMimeData used by the clipboard and by drag and drop.
#pragma once

#include "platform/WLClipboard.h"

class QMimeData;

// A new QMimeData with every MIME entry of Data (text also as Qt's text, PNG also as an image).
QMimeData* WLToQMimeData(const TWLDataObject& Data);
// The formats we know out of a QMimeData (other programs' types are mapped as on the clipboard).
TWLDataObject WLFromQMimeData(const QMimeData* Mime);

class TWLQtClipboard : public IWLClipboard {
public:
  void SetDataObject(const TWLDataObject& Data) override;
  TWLDataObject GetDataObject() const override;
  // Asks for the types only, without fetching the data from the owning program.
  bool HasFormat(TWLClipFormat Format) const override;
};
