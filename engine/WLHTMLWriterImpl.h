// The state of one HTML export, shared by the writer's files.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/WLHTMLWriter.h"

class TCustomWLItemInfo;
class TWLMarkerItemInfo;

class THTMLWriterImpl final : public TWLHTMLSaveContext {
public:
  THTMLWriterImpl(TWLHTMLWriter& Owner, const TCustomWLData& Doc, std::string& Output, bool CSSVersion,
                  const std::filesystem::path& Path, const std::string& PicturePrefix, TWLSaveOptions Options);

  void WritePage(const std::string& Title, const std::string& AdditionalCSS, const std::string& LinkedCSSFile);
  std::string AnchorPrefix = "WordloomCheckpoint";

  // ---- TWLHTMLSaveContext
  void WriteText(std::string_view Text, int CodePage) override;
  void WriteUnicodeText(std::u16string_view Text) override;
  std::string SavePicture(const TWLGraphic& Picture, const TCustomWLData& Doc, int ItemNo) override;
  void WriteDocumentBody(const TCustomWLData& Doc) override;
  bool InHyperlink(const TCustomWLData& Doc, int ItemNo) const override;

private:
  struct TOpenList {
    int ListIndex;
    int Level;
    bool Ordered;
  };
  struct TBodyState {
    const char* ParaTag = nullptr;  // open "p" or "div" (list items are closed by the lists)
    size_t ParaContentStart = 0;    // where the open paragraph's content starts in the output
    std::vector<TOpenList> Lists;
  };

  // ---- page (WLHTMLWriter.cpp)
  void WriteCSSHead(const std::string& Title, const std::string& AdditionalCSS, const std::string& LinkedCSSFile);
  void WritePlainHead(const std::string& Title);
  std::string Extra(TWLHTMLSaveArea Area);
  void WriteCharsetMeta();

  // ---- body (WLHTMLBody.cpp)
  // Range: the root document's part to write (nullptr: all of it).
  void WriteBody(const TCustomWLData& Doc, const TWLItemRange* Range = nullptr);
  void OpenParagraph(const TCustomWLData& Doc, int ItemNo, TBodyState& S);
  void CloseParagraph(TBodyState& S);
  void CloseLists(TBodyState& S, size_t Keep);
  void OpenListItem(const TCustomWLData& Doc, const TWLMarkerItemInfo& Marker, int ParaNo, bool PageBreak,
                    TBodyState& S);
  std::string ParagraphAttributes(int ParaNo, bool PageBreak, bool InListItem) const;
  // Piece is the item's text, or the part of it inside the range.
  void WriteTextRun(const TCustomWLData& Doc, int ItemNo, std::string_view Piece);
  void WriteRunText(const TCustomWLData& Doc, int ItemNo, int StyleNo, std::string_view Piece);
  void OpenPlainFont(int StyleNo, std::string& Closing);
  void MakePlainTags(int StyleNo, std::string& Opening, std::string& Closing) const;
  std::string LinkStart(const TCustomWLData& Doc, int ItemNo, const std::string& ClassAttr);
  void WriteAnchor(const std::string& Name);

  TWLHTMLWriter& Owner;
  const TCustomWLData& Root;
  std::filesystem::path Path;
  std::string PicturePrefix;
  // 0: only ASCII and character references; otherwise the code page bytes are written in.
  int PageCodePage = 0;
  const char* CharsetName = nullptr;
  bool BodyStyle0 = true;  // text style 0 is the style of body
  int CheckpointNo = 0;
  int PictureCounter = 0;
  std::map<const TWLGraphic*, std::string> PictureSources;
  struct TPlainTags {
    bool Made = false;
    std::string Open, Close;
  };
  std::vector<TPlainTags> PlainTags;
};
