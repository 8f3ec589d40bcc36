// Memory of items. A document holds one heap object per item, and items come and go in bulk
// (a file read, a document cleared, an undo group dropped): general-purpose heap bookkeeping per
// item cost as much as reading the file. Items therefore come from 64 KiB chunks, carved by size
// class and recycled through free lists; the chunks go back to the heap when no item is left.
// Larger kinds (above 512 bytes) use the heap directly. Sanitizer builds use the heap for every
// item, so that a leaked or freed item is still reported as such.
#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/WLItem.h"

#if defined(__SANITIZE_ADDRESS__)
#define WL_ITEM_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WL_ITEM_POOL 0
#endif
#endif
#ifndef WL_ITEM_POOL
#define WL_ITEM_POOL 1
#endif

#if WL_ITEM_POOL
namespace {
constexpr size_t kGrain = 16;
constexpr size_t kClasses = 32;  // cells up to 512 bytes
constexpr size_t kChunkSize = size_t(64) << 10;

struct TFreeCell {
  TFreeCell* Next;
};

class TItemPool {
public:
  void* Allocate(size_t cls) {
    TLock lock(Busy);
    void* p;
    if (TFreeCell* f = Free[cls]) {
      Free[cls] = f->Next;
      p = f;
    } else {
      const size_t n = cls * kGrain;
      if (Left < n) NewChunk();
      p = Cursor;
      Cursor += n;
      Left -= n;
    }
    ++Live;
    return p;
  }

  void Release(void* p, size_t cls) {
    TLock lock(Busy);
    auto* f = static_cast<TFreeCell*>(p);
    f->Next = Free[cls];
    Free[cls] = f;
    if (--Live == 0) ReleaseChunks();
  }

private:
  // Items belong to the thread that owns their documents; the lock only keeps the pool sound
  // should two threads ever build documents at once.
  class TLock {
  public:
    explicit TLock(std::atomic_flag& f) : F(f) {
      while (F.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~TLock() { F.clear(std::memory_order_release); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

  private:
    std::atomic_flag& F;
  };

  void NewChunk() {
    Chunks.reserve(Chunks.size() + 1);
    Cursor = static_cast<char*>(::operator new(kChunkSize));
    Chunks.push_back(Cursor);
    Left = kChunkSize;
  }

  void ReleaseChunks() {
    for (char* c : Chunks) ::operator delete(c);
    Chunks.clear();
    for (TFreeCell*& f : Free) f = nullptr;
    Cursor = nullptr;
    Left = 0;
  }

  std::atomic_flag Busy = ATOMIC_FLAG_INIT;
  TFreeCell* Free[kClasses] = {};
  std::vector<char*> Chunks;
  char* Cursor = nullptr;
  size_t Left = 0;
  size_t Live = 0;
};

// Never destroyed: items of static documents may outlive every other static object.
TItemPool& Pool() {
  static TItemPool* pool = new TItemPool;
  return *pool;
}

size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* TCustomWLItemInfo::operator new(size_t Size) {
  const size_t cls = ClassOf(Size);
  if (cls == 0 || cls >= kClasses) return ::operator new(Size);
  return Pool().Allocate(cls);
}

void TCustomWLItemInfo::operator delete(void* P, size_t Size) {
  if (!P) return;
  const size_t cls = ClassOf(Size);
  if (cls == 0 || cls >= kClasses) {
    ::operator delete(P);
    return;
  }
  Pool().Release(P, cls);
}
#else
void* TCustomWLItemInfo::operator new(size_t Size) { return ::operator new(Size); }
void TCustomWLItemInfo::operator delete(void* P, size_t) { ::operator delete(P); }
#endif
