// What reading the text form costs in memory: one long string must not take many times its
// own size. Every allocation of this test program is counted, so the peak is exact.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "Classes.h"

namespace {
std::atomic<size_t> gLive{0}, gPeak{0};

void* Counted(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const size_t live = gLive += malloc_usable_size(p);
  for (size_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {
  }
  return p;
}

void Uncounted(void* p) noexcept {
  if (!p) return;
  gLive -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t n) { return Counted(n); }
void* operator new[](size_t n) { return Counted(n); }
// The library's nothrow forms (temporary buffers of stable sorts) are freed by the deletes above.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return Counted(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace {
// The peak of live bytes while f runs, above what was live before.
template <class F>
size_t PeakGrowth(F&& f) {
  const size_t base = gLive;
  gPeak = base;
  f();
  return gPeak - base;
}
}  // namespace

TEST(TextFormMemory, OneLongStringConvertsWithinASmallMultipleOfItsSize) {
  struct Case {
    const char* what;
    char fill;
  };
  // Plain letters, and code page letters that grow to two bytes each in UTF-8.
  for (const Case& k : {Case{"ascii", 'x'}, Case{"cp1251", '\xE6'}}) {
    SCOPED_TRACE(k.what);
    constexpr size_t kSize = 8u << 20;
    std::string text = "object TChart\n  Foot.Text.Strings = (\n    '";
    text.append(kSize, k.fill);
    text += "')\nend\n";
    size_t written = 0;
    const size_t growth = PeakGrowth([&] {
      TStringStream in(text), out;
      ObjectTextToBinary(in, out);
      written = out.DataString().size();
    });
    EXPECT_GT(written, kSize);
    // The input, its copy in the converter and the binary stream, which may double its
    // capacity once as it grows: five times the text. The value goes from the text straight
    // to the stream, never joined into a string of its own first, nor into UTF-8 and back.
    EXPECT_LT(growth, 6 * text.size()) << double(growth) / text.size() << " times the text";
  }
}
