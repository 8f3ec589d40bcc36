// TWLItemList: the (string, item) pairs of a document in a gap buffer, so that inserting or
// removing items where the last edit was moves nothing but the gap (as an editor's text buffer
// does); moving the edit point elsewhere moves the entries in between once. The interface is
// the part of std::vector the documents use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCustomWLItemInfo;

// The string beside an item: the text of a text item (8-bit, or UTF-16LE bytes with
// wlifUnicode), the name of any other item.
struct TWLItemEntry {
  std::string Text;
  std::unique_ptr<TCustomWLItemInfo> Item;
  TWLItemEntry();
  TWLItemEntry(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item);
  TWLItemEntry(TWLItemEntry&&) noexcept = default;
  TWLItemEntry& operator=(TWLItemEntry&&) noexcept;
  ~TWLItemEntry();
};

class TWLItemList {
public:
  template <bool Const>
  class TIterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TWLItemEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const TWLItemEntry*, TWLItemEntry*>;
    using reference = std::conditional_t<Const, const TWLItemEntry&, TWLItemEntry&>;
    using list_type = std::conditional_t<Const, const TWLItemList, TWLItemList>;

    TIterator() = default;
    TIterator(list_type* L, size_t I) : FList(L), FIndex(I) {}
    operator TIterator<true>() const { return TIterator<true>(FList, FIndex); }
    reference operator*() const { return (*FList)[FIndex]; }
    pointer operator->() const { return &(*FList)[FIndex]; }
    reference operator[](difference_type N) const { return (*FList)[FIndex + static_cast<size_t>(N)]; }
    TIterator& operator++() { ++FIndex; return *this; }
    TIterator operator++(int) { TIterator t = *this; ++FIndex; return t; }
    TIterator& operator--() { --FIndex; return *this; }
    TIterator operator--(int) { TIterator t = *this; --FIndex; return t; }
    TIterator& operator+=(difference_type N) { FIndex = static_cast<size_t>(static_cast<difference_type>(FIndex) + N); return *this; }
    TIterator& operator-=(difference_type N) { return *this += -N; }
    friend TIterator operator+(TIterator A, difference_type N) { return A += N; }
    friend TIterator operator+(difference_type N, TIterator A) { return A += N; }
    friend TIterator operator-(TIterator A, difference_type N) { return A -= N; }
    friend difference_type operator-(const TIterator& A, const TIterator& B) {
      return static_cast<difference_type>(A.FIndex) - static_cast<difference_type>(B.FIndex);
    }
    friend bool operator==(const TIterator& A, const TIterator& B) { return A.FIndex == B.FIndex; }
    friend bool operator!=(const TIterator& A, const TIterator& B) { return A.FIndex != B.FIndex; }
    friend bool operator<(const TIterator& A, const TIterator& B) { return A.FIndex < B.FIndex; }
    friend bool operator>(const TIterator& A, const TIterator& B) { return A.FIndex > B.FIndex; }
    friend bool operator<=(const TIterator& A, const TIterator& B) { return A.FIndex <= B.FIndex; }
    friend bool operator>=(const TIterator& A, const TIterator& B) { return A.FIndex >= B.FIndex; }
    size_t Index() const { return FIndex; }

  private:
    list_type* FList = nullptr;
    size_t FIndex = 0;
  };
  using iterator = TIterator<false>;
  using const_iterator = TIterator<true>;
  using value_type = TWLItemEntry;
  using size_type = size_t;

  TWLItemList() = default;
  TWLItemList(TWLItemList&& Other) noexcept { swap(Other); }
  TWLItemList& operator=(TWLItemList&& Other) noexcept {
    TWLItemList t(std::move(Other));
    swap(t);
    return *this;
  }
  TWLItemList(const TWLItemList&) = delete;
  TWLItemList& operator=(const TWLItemList&) = delete;

  size_t size() const { return FBuf.size() - GapLength(); }
  bool empty() const { return size() == 0; }
  TWLItemEntry& operator[](size_t I) { return FBuf[I < FGapStart ? I : I + GapLength()]; }
  const TWLItemEntry& operator[](size_t I) const { return FBuf[I < FGapStart ? I : I + GapLength()]; }
  TWLItemEntry& back() { return (*this)[size() - 1]; }
  const TWLItemEntry& back() const { return (*this)[size() - 1]; }
  TWLItemEntry& front() { return (*this)[0]; }
  const TWLItemEntry& front() const { return (*this)[0]; }
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  void reserve(size_t N) {
    if (N > FBuf.size()) Grow(N - size());
  }
  void clear() {
    FBuf.clear();
    FGapStart = FGapEnd = 0;
  }
  void swap(TWLItemList& Other) noexcept {
    FBuf.swap(Other.FBuf);
    std::swap(FGapStart, Other.FGapStart);
    std::swap(FGapEnd, Other.FGapEnd);
  }

  template <class... A>
  TWLItemEntry& emplace_back(A&&... Args) {
    MakeRoom(size(), 1);
    TWLItemEntry& e = FBuf[FGapStart];
    e = TWLItemEntry(std::forward<A>(Args)...);
    ++FGapStart;
    return e;
  }
  void push_back(TWLItemEntry&& E) {
    MakeRoom(size(), 1);
    FBuf[FGapStart++] = std::move(E);
  }

  iterator insert(const_iterator Pos, TWLItemEntry&& E) {
    const size_t at = Pos.Index();
    MakeRoom(at, 1);
    FBuf[FGapStart++] = std::move(E);
    return iterator(this, at);
  }
  // From a range of entries (move iterators move them).
  template <class It>
  iterator insert(const_iterator Pos, It First, It Last) {
    const size_t at = Pos.Index();
    const size_t n = static_cast<size_t>(std::distance(First, Last));
    MakeRoom(at, n);
    for (; First != Last; ++First) FBuf[FGapStart++] = *First;
    return iterator(this, at);
  }
  iterator erase(const_iterator Pos) { return erase(Pos, Pos + 1); }
  iterator erase(const_iterator First, const_iterator Last) {
    const size_t at = First.Index(), n = Last.Index() - First.Index();
    if (n == 0) return iterator(this, at);
    MoveGap(at);
    // The removed entries join the gap (freed now, so nothing lingers in it).
    for (size_t i = 0; i < n; ++i) FBuf[FGapEnd + i] = TWLItemEntry();
    FGapEnd += n;
    return iterator(this, at);
  }

private:
  size_t GapLength() const { return FGapEnd - FGapStart; }
  // The gap moves to At, entries crossing it moved one by one.
  void MoveGap(size_t At) {
    // An empty gap is anywhere (and moving into it would move entries onto themselves).
    if (FGapStart == FGapEnd) {
      FGapStart = FGapEnd = At;
      return;
    }
    if (At < FGapStart) {
      const size_t n = FGapStart - At;
      for (size_t i = 0; i < n; ++i) FBuf[FGapEnd - 1 - i] = std::move(FBuf[FGapStart - 1 - i]);
      FGapStart -= n;
      FGapEnd -= n;
    } else if (At > FGapStart) {
      const size_t n = At - FGapStart;
      for (size_t i = 0; i < n; ++i) FBuf[FGapStart + i] = std::move(FBuf[FGapEnd + i]);
      FGapStart += n;
      FGapEnd += n;
    }
  }
  void MakeRoom(size_t At, size_t N) {
    if (GapLength() < N) Grow(N);
    MoveGap(At);
  }
  // A new buffer with room for N more entries (and as many again), the gap kept where it is.
  void Grow(size_t N) {
    const size_t count = size();
    const size_t gap = std::max<size_t>(N, std::max<size_t>(16, count / 2));
    std::vector<TWLItemEntry> buf(count + gap);
    for (size_t i = 0; i < FGapStart; ++i) buf[i] = std::move(FBuf[i]);
    const size_t tail = FBuf.size() - FGapEnd;
    for (size_t i = 0; i < tail; ++i) buf[FGapStart + gap + i] = std::move(FBuf[FGapEnd + i]);
    FBuf.swap(buf);
    FGapEnd = FGapStart + gap;
  }

  std::vector<TWLItemEntry> FBuf;
  size_t FGapStart = 0;
  size_t FGapEnd = 0;
};
