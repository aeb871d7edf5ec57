// What the canvas allocates while a line changes colour from point to point.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CanvasTestUtil.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of this test program goes through here; only those made
// while counting is on are counted. Every form that the run-time pairs with
// another (plain, array, nothrow, sized) is replaced, so that no block is
// made by one allocator and freed by the other: the standard library's
// temporary buffers come from the nothrow form and go back through the plain
// delete, which a sanitizer's allocator reports as a mismatch.
namespace {
void* Allocate(std::size_t n) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* AllocateOrThrow(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
struct Counting {
  Counting() {
    gAllocations = 0;
    gCounting = true;
  }
  ~Counting() { gCounting = false; }
  long Count() const { return gAllocations.load(); }
};
}  // namespace

// A line series coloured point by point among a palette: once each colour's
// pen has been made, selecting them again allocates nothing, and neither
// does re-selecting the same wide chart pen.
TEST(Allocation, PerPointColoursDoNotAllocate) {
  ImageCanvas ic(200, 50);
  auto& c = ic.canvas;
  const TColor palette[] = {clRed, clGreen, clBlue, clTeal, clOlive};
  TChartPen wide;
  wide.SetWidth(2);
  auto segment = [&](int i) {
    c.Pen()->SetColor(palette[i % 5]);
    c.MoveTo(i, 10);
    c.LineTo(i + 1, 20);
    c.GetHandle();  // the segment goes to the painter with its pen
  };
  for (int i = 0; i < 10; ++i) segment(i);  // warm: each colour's pen made once
  {
    Counting count;
    for (int i = 10; i < 110; ++i) {
      c.Pen()->SetColor(palette[i % 5]);
      c.ReferenceCanvas()->Painter();
    }
    EXPECT_EQ(count.Count(), 0);
  }
  c.AssignVisiblePen(&wide);
  c.ReferenceCanvas()->Painter();
  {
    Counting count;
    for (int i = 0; i < 100; ++i) c.AssignVisiblePen(&wide);
    c.ReferenceCanvas()->Painter();
    EXPECT_EQ(count.Count(), 0);
  }
}
