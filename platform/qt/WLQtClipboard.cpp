/*
 * Carries data objects to and from the desktop clipboard by way of Qt's QMimeData. Writing turns
 * an object into MIME entries and hands them to Qt; reading collects the known types, adds plain
 * text and PNG where only Qt's own forms exist, and lets the shared MIME mapping build the object.
 * The format query mirrors the reading rules on type names where it can. The two free conversions
 * keep no state.
 */
#include "platform/qt/WLQtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// The types read from other programs, in our order of interest.
const char* const kReadTypes[] = {kWLMimeWLF, kWLMimeRTF,    kWLMimeRTFAlt, "text/richtext", kWLMimeText,
                                  kWLMimeHTML, kWLMimePNG,   kWLMimeURIList};

}  // namespace

QMimeData* WLToQMimeData(const TWLDataObject& Data) {
  auto* mime = new QMimeData;
  for (const auto& [type, bytes] : WLDataObjectToMime(Data)) {
    const QString t = QString::fromStdString(type);
    if (t == kWLMimeTextPlain || t == kWLMimeText) {
      // Qt offers text to X11 and Wayland programs in all their text forms.
      mime->setText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
      if (t == kWLMimeText) mime->setData(t, QByteArray(bytes.data(), qsizetype(bytes.size())));
      continue;
    }
    mime->setData(t, QByteArray(bytes.data(), qsizetype(bytes.size())));
  }
  return mime;
}

TWLDataObject WLFromQMimeData(const QMimeData* Mime) {
  std::vector<std::pair<std::string, std::string>> entries;
  // A null source gives an empty data object.
  if (!Mime) return {};
  for (const char* type : kReadTypes) {
    if (!Mime->hasFormat(type)) continue;
    const QByteArray b = Mime->data(type);
    entries.emplace_back(type, std::string(b.constData(), size_t(b.size())));
  }
  // Text that Qt offers without a kWLMimeText entry is taken as UTF-8 under the plain text type.
  if (Mime->hasText() && !Mime->hasFormat(kWLMimeText)) {
    const QByteArray u = Mime->text().toUtf8();
    entries.emplace_back(kWLMimeTextPlain, std::string(u.constData(), size_t(u.size())));
  }
  if (!Mime->hasFormat(kWLMimePNG) && Mime->hasImage()) {
    // Other image forms arrive as Qt's image; they travel on as PNG.
    const QImage img = qvariant_cast<QImage>(Mime->imageData());
    // An existing PNG entry is passed on as it came; only a missing one is encoded here, and a
    // null image or failed save adds nothing.
    QByteArray png;
    QBuffer buffer(&png);
    if (!img.isNull() && buffer.open(QIODevice::WriteOnly) && img.save(&buffer, "PNG"))
      entries.emplace_back(kWLMimePNG, std::string(png.constData(), size_t(png.size())));
  }
  return WLDataObjectFromMime(entries);
}

void TWLQtClipboard::SetDataObject(const TWLDataObject& Data) {
  // The clipboard takes ownership of the new QMimeData, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(WLToQMimeData(Data));
}

TWLDataObject TWLQtClipboard::GetDataObject() const { return WLFromQMimeData(QGuiApplication::clipboard()->mimeData()); }

bool TWLQtClipboard::HasFormat(TWLClipFormat Format) const {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  if (!m) return false;
  const bool rtf = m->hasFormat(kWLMimeRTF) || m->hasFormat(kWLMimeRTFAlt) || m->hasFormat("text/richtext");
  const bool wlf = m->hasFormat(kWLMimeWLF);
  switch (Format) {
    case wlcfWLF: return wlf;
    case wlcfRTF: return rtf;
    case wlcfText:
    // HTML counts as text only when it comes without RTF or WLF.
    case wlcfUnicodeText: return m->hasText() || (m->hasFormat(kWLMimeHTML) && !rtf && !wlf);
    case wlcfHTML: return m->hasFormat(kWLMimeHTML);
    case wlcfBitmap: return m->hasFormat(kWLMimePNG) || m->hasImage();
    // Formats without a case need the full conversion, which reads the data.
    default: return GetDataObject().HasFormat(Format);
  }
}
