// Pieces of TWLRTFReader shared by its source files; not for consumers.
#pragma once

#include <memory>
#include <string>

#include "platform/WLGraphic.h"
#include "rtf/WLRTFReader.h"

// Thrown through the parser when an event handler raised an exception (result 11).
class TWLRTFReader::TAbort {};

// An open \field group.
struct TWLRTFReader::TField {
  std::string Instruction;
  bool PictureDelivered = false;  // INCLUDEPICTURE / IMPORT delivered its picture: results are ignored
  bool ResultPicture = false;     // a picture of the result was delivered
  std::unique_ptr<TWLRTFPicture> Pending;  // a linked picture marked invalid, kept for the field's end
  std::unique_ptr<TWLGraphic> PendingGraphic;
  std::string PendingFile;
};

struct TWLRTFReader::TOverflowSave {
  int Level;
  TWLRTFReaderState State;
};

template <class F, class... A>
void TWLRTFReader::Fire(const F& handler, A&&... args) {
  if (!handler) return;
  try {
    handler(std::forward<A>(args)...);
  } catch (...) {
    throw TAbort();
  }
}

constexpr size_t kRTFMaxInstruction = 64 * 1024;

// A code page the conversions know that stands for the one a document names.
int RTFUsableCodePage(int codePage);
