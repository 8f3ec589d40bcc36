/*
 * Keeps the one registered codec as a plain pointer, without owning it.
 */
#include "engine/WLRichTextCodec.h"

namespace {
IWLRichTextCodec* gCodec = nullptr;
}

IWLRichTextCodec* GetRichTextCodec() { return gCodec; }
void SetRichTextCodec(IWLRichTextCodec* Codec) { gCodec = Codec; }
