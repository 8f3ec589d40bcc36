// libFuzzer harness for the layout of arbitrary documents: the input is a little program that
// builds a document (text in every style, breaks, tabs, markers, pictures, line and page breaks,
// right-to-left and justified paragraphs). The document is formatted at several widths; a
// random paragraph is changed and reformatted, and the result must equal a full format; a viewer
// paints it on the recording surface and hit-tests and selects at random points.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "layout/WLLayoutDump.h"
#include "layout/WLViewerHost.h"
#include "layout/WLWLData.h"
#include "layout/Wordloom.h"
#include "layout/tests/LayoutTestSupport.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"

namespace {

struct TInput {
  const uint8_t* P;
  size_t N;
  size_t At = 0;
  bool More() const { return At < N; }
  int Next(int n) { return n <= 0 ? 0 : At < N ? P[At++] % n : 0; }
};

void Styles(TWLStyle& s) {
  AddMixedStyles(s);  // text 6 raised, 7 Unicode; paragraphs 2 justified .. 5; list 0
  TParaInfo& rtl = AddPara(s);  // 6: right to left, right aligned
  rtl.BiDiMode = wlbdRightToLeft;
  rtl.Alignment = wlaRight;
  TParaInfo& centre = AddPara(s);  // 7: centred, no wrap
  centre.Alignment = wlaCenter;
  centre.Options = wlpaoNoWrap;
  TParaInfo& rtlList = AddPara(s);  // 8: right to left, justified (counts as left)
  rtlList.BiDiMode = wlbdRightToLeft;
  rtlList.Alignment = wlaJustify;
  s.HoverColor = clRed;
}

std::string Text8(TInput& in) {
  static const char kChars[] = "aaaaabbbccd      .,-\t\xAD\xE9";
  std::string t;
  for (int n = in.Next(40); n > 0; --n) t.push_back(kChars[in.Next(sizeof kChars - 1)]);
  return t;
}

std::u16string Text16(TInput& in) {
  static const char16_t kChars[] = u"aaaabb   \u05D0\u05D1\u05D2\u4E2D\u6587\u00AD\u200B\u3001-()\uFFFD";
  std::u16string t;
  for (int n = in.Next(40); n > 0; --n) t.push_back(kChars[in.Next(static_cast<int>(std::size(kChars)) - 1)]);
  return t;
}

void Build(TCustomWLData& d, TInput& in) {
  const int textStyles = d.GetStyleSheet()->TextStyles.Count();
  const int paraStyles = d.GetStyleSheet()->ParaStyles.Count();
  for (int op = 0; op < 60 && in.More(); ++op) {
    const int para = in.Next(3) == 0 ? -1 : in.Next(paraStyles);
    switch (in.Next(9)) {
      case 0:
      case 1: {
        const int style = in.Next(textStyles);
        if (d.IsUnicodeStyle(style)) d.AppendTextW(Text16(in), style, para);
        else d.AppendText(Text8(in), style, para);
        break;
      }
      case 2: d.AddBreak(1 + in.Next(4), static_cast<uint8_t>(in.Next(2)), clNone); break;
      case 3: d.AddTab(in.Next(textStyles), -1); break;
      case 4:
        AddMarker(d, 0, para < 0 ? 0 : para);
        d.AppendText(Text8(in), 0, -1);
        break;
      case 5:
        d.AddPicture("", std::make_unique<TTestPicture>(1 + in.Next(300), 1 + in.Next(60)), para,
                     static_cast<TWLVAlign>(in.Next(2)));
        break;
      case 6: {
        auto item = std::make_unique<TWLTextItemInfo>();
        item->StyleNo = in.Next(textStyles);
        item->ParaNo = para < 0 ? 0 : para;
        item->SetLineBreak(true);
        if (d.IsUnicodeStyle(item->StyleNo)) {
          item->SetUnicode(true);
          d.AddItem(Utf16ToBytes(Text16(in)), std::move(item));
        } else {
          d.AddItem(Text8(in), std::move(item));
        }
        break;
      }
      case 7:
        if (d.ItemCount() > 0) d.GetItem(d.ItemCount() - 1)->SetPageBreakBefore(true);
        break;
      default: d.AppendText("", in.Next(textStyles), para); break;
    }
  }
}

[[noreturn]] void Differ(const std::string& a, const std::string& b) {
  std::fprintf(stderr, "partial:\n%s\nfull:\n%s\n", a.c_str(), b.c_str());
  __builtin_trap();
}

void CheckInvariants(const TCustomWLFormattedData& d) {
  int prevItem = -1, prevTop = -2147483647;
  for (int k = 0; k < d.DrawItemList.Count(); ++k) {
    const int item = d.DrawItemList[k]->ItemNo;
    if (item < prevItem || item >= d.ItemCount()) __builtin_trap();  // document order
    if (d.DrawItemList[k]->LineStart) {
      if (d.DrawItemList[k]->Top < prevTop) __builtin_trap();  // tops never go back up
      prevTop = d.DrawItemList[k]->Top;
    }
    prevItem = item;
  }
  if (d.ItemCount() > 0 && d.DrawItemList.Count() > 0 && !d.DrawItemList[0]->LineStart) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  TInput in{data, size};
  const int width = 20 + in.Next(250) * 3;
  auto style = std::make_shared<TWLStyle>();
  Styles(*style);
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas);
  const size_t start = in.At;
  Build(doc, in);
  if (doc.ItemCount() == 0) return 0;
  for (int w : {width, 40, 600}) {
    doc.Format(w);
    CheckInvariants(doc);
  }

  // Change one paragraph's text, reformat only it, compare with a full format.
  doc.Format(width);
  const int item = in.Next(doc.ItemCount());
  int first = 0, last = 0;
  doc.GetParagraphDrawRange(item, item, first, last);
  if (doc.GetItem(item)->StyleNo >= 0) {
    std::string t = Text8(in);
    if (doc.GetItem(item)->GetUnicode()) t = Utf16ToBytes(Utf8ToUtf16(t));
    doc.SetItemTextRaw(item, t);
  }
  if (in.Next(2)) doc.ReformatParagraphs(first, last, 0);
  else doc.ReformatDrawItems(first, last, false, 0);
  const int widthBefore = doc.DocumentWidth;
  const std::string partial = FullLayoutState(doc);
  doc.Format(width);
  const std::string full = FullLayoutState(doc);
  // A change of the document's width (a no-wrap paragraph, a wide picture) needs the full format,
  // and the editor does one then; otherwise the partial one must give the same.
  if (doc.DocumentWidth == widthBefore && partial != full) Differ(partial, full);

  // The same document in a viewer: paint, hit-test, select.
  TWLRecordingCanvas rec(canvas);
  TWLWindowlessHost host(rec);
  TWordloom viewer;
  viewer.SetHost(&host);
  viewer.SetStyle(style);
  viewer.SetWindowSize(width, 200);
  TInput again{data, size, start};
  Build(viewer.GetData(), again);
  viewer.Format();
  for (int k = 0; k < 3; ++k) {
    rec.Clear();
    const int x = in.Next(width), y = in.Next(200);
    viewer.PaintBuffered(rec, Rect(x / 2, y / 2, x / 2 + 1 + in.Next(width), y / 2 + 1 + in.Next(200)));
  }
  for (int k = 0; k < 6 && in.More(); ++k) {
    const int x = in.Next(width + 40) - 20, y = in.Next(240) - 20;
    int di = -1, pos = 0;
    viewer.NearestDrawPosition(x, y, in.Next(2) != 0, di, pos);
    (void)viewer.GetDrawItemAtPoint(x, y);
    TWLMouseEvent e;
    e.X = x;
    e.Y = y;
    e.Shift = ssLeft;
    viewer.MouseDown(e);
    e.X = in.Next(width);
    e.Y = in.Next(400) - 100;
    viewer.MouseMove(e);
    e.Shift = 0;
    viewer.MouseUp(e);
    (void)viewer.HasSelection(true);
  }
  viewer.SelectAll();
  rec.Clear();
  viewer.PaintBuffered(rec, Rect(0, 0, width, 200));
  return 0;
}
