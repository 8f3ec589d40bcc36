// The desktop clipboard through QClipboard (offscreen): our formats come back as they were set,
// and other programs' types map to ours.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/WLQtClipboard.h"
#include "platform/qt/tests/QtTestApp.h"

// Exercises TWLQtClipboard against the live QClipboard in both directions. One test passes a
// TWLDataObject to SetDataObject, checks the MIME types Qt then holds and reads the data back. The
// other puts a bare QMimeData on the clipboard, as another program would, and checks what
// GetDataObject derives from it. Both use the one application-wide clipboard, so each sets its
// content before reading, and EnsureQtApp has to come first.
TEST(QtClipboard, EveryFormatRoundTripsThroughQClipboard) {
  EnsureQtApp();
  TWLQtClipboard clip;
  TWLDataObject d;
  d.SetData(wlcfWLF, WLMakeNativeBlock("wlf bytes"));
  d.SetData(wlcfRTF, "{\\rtf1 r\\par}");
  // UTF-16 little-endian "éx" with a zero unit at the end; the length is explicit because the
  // string holds zero bytes.
  d.SetData(wlcfUnicodeText, std::string("\xE9\0x\0\0\0", 6));
  d.SetData(wlcfHTML, "<p>x</p>");
  d.SetData(wlcfBitmap, "\x89PNG not decoded");
  clip.SetDataObject(d);
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->hasFormat("application/x-wordloom-wlf"));
  EXPECT_TRUE(m->hasFormat("text/rtf"));
  EXPECT_TRUE(m->hasFormat("application/rtf"));
  EXPECT_TRUE(m->hasFormat("text/html"));
  EXPECT_EQ(m->text(), QString::fromUtf8("\xC3\xA9x"));
  const TWLDataObject back = clip.GetDataObject();
  for (int f = 0; f < wlcfURL; ++f)
    EXPECT_EQ(clip.HasFormat(TWLClipFormat(f)), back.HasFormat(TWLClipFormat(f))) << f;
  EXPECT_EQ(*back.GetData(wlcfWLF), WLMakeNativeBlock("wlf bytes"));
  EXPECT_EQ(*back.GetData(wlcfRTF), "{\\rtf1 r\\par}");
  EXPECT_EQ(*back.GetData(wlcfUnicodeText), std::string("\xE9\0x\0\0\0", 6));
  // Never set above: the text is derived from the Unicode data, as UTF-8 and without the final
  // zero.
  EXPECT_EQ(*back.GetData(wlcfText), "\xC3\xA9x");
  EXPECT_EQ(*back.GetData(wlcfHTML), "<p>x</p>");
  EXPECT_EQ(*back.GetData(wlcfBitmap), "\x89PNG not decoded");
}

TEST(QtClipboard, OtherProgramsTypesMapToOurs) {
  EnsureQtApp();
  TWLQtClipboard clip;
  auto* m = new QMimeData;
  m->setHtml("<b>bold</b> &amp; more");
  // The clipboard takes ownership of m, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(m);
  TWLDataObject d = clip.GetDataObject();
  ASSERT_TRUE(d.HasFormat(wlcfText));  // HTML alone: its text
  for (int f = 0; f < wlcfURL; ++f) EXPECT_EQ(clip.HasFormat(TWLClipFormat(f)), d.HasFormat(TWLClipFormat(f))) << f;
  EXPECT_EQ(*d.GetData(wlcfText), "bold & more");
  // A picture of another form travels as PNG.
  auto* im = new QMimeData;
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(Qt::red);
  im->setImageData(img);
  QGuiApplication::clipboard()->setMimeData(im);
  d = clip.GetDataObject();
  ASSERT_TRUE(d.HasFormat(wlcfBitmap));
  EXPECT_TRUE(clip.HasFormat(wlcfBitmap));
  EXPECT_FALSE(clip.HasFormat(wlcfText));
  QImage back;
  ASSERT_TRUE(back.loadFromData(QByteArray::fromStdString(*d.GetData(wlcfBitmap)), "PNG"));
  EXPECT_EQ(back.size(), QSize(3, 2));
}
