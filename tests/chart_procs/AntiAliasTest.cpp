// The softened picture of a panel.
#include <gtest/gtest.h>

#include "KivPanel.h"
#include "KivProcs.h"

// A panel that paints its left half black on white, without bevels.
class TEdgePanel : public TCustomKivPanel {
  KIV_CLASS(TEdgePanel, TCustomKivPanel)
 public:
  explicit TEdgePanel(TComponent* owner) : TCustomKivPanel(owner) {
    SetBevelOuter(bvNone);
    SetColor(clWhite);
    SetBounds(0, 0, 40, 30);
  }
  void InternalDraw(const TRect& rect) override {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(clBlack);
    Canvas()->FillRect(TRect{rect.Left, rect.Top, (rect.Left + rect.Right) / 2, rect.Bottom});
  }
};
KIV_IMPLEMENT(TEdgePanel)

namespace {

TEST(KivAntiAlias, SoftensThePanelPicture) {
  TEdgePanel panel(nullptr);
  std::unique_ptr<TBitmap> sharp(panel.KivCreateBitmap(clWhite, panel.GetRectangle(), pf24bit));
  std::unique_ptr<TBitmap> soft(KivAntiAlias(&panel));
  ASSERT_TRUE(soft);
  ASSERT_EQ(soft->Width(), 40);
  ASSERT_EQ(soft->Height(), 30);
  EXPECT_EQ(soft->Image().depth(), 24);
  const int y = 15;
  // Far from the edge nothing changes; on it black and white mix.
  EXPECT_EQ(qGray(sharp->Image().pixel(5, y)), 0);
  EXPECT_EQ(qGray(soft->Image().pixel(5, y)), 0);
  EXPECT_EQ(qGray(soft->Image().pixel(35, y)), 255);
  int mixed = 0;
  for (int x = 1; x < 39; ++x) {
    const int g = qGray(soft->Image().pixel(x, y));
    if (g > 0 && g < 255) ++mixed;
  }
  int mixedSharp = 0;
  for (int x = 1; x < 39; ++x) {
    const int g = qGray(sharp->Image().pixel(x, y));
    if (g > 0 && g < 255) ++mixedSharp;
  }
  EXPECT_EQ(mixedSharp, 0);
  EXPECT_GE(mixed, 1);
  EXPECT_EQ(KivAntiAlias(nullptr), nullptr);
}

}  // namespace
