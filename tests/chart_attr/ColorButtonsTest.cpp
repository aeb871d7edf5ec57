// Every editor's colour buttons are bound to the right property of the edited object.
#include <gtest/gtest.h>

#include <QColorDialog>

#include "AttrTestUtil.h"
#include "KivBrushDialog.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "KivShapeEditor.h"

namespace {

TEST(ColorButtons, WriteTheirBoundColour) {
  TKivGradient gradient;
  gradient.SetVisible(true);
  gradient.UseMiddleColor();
  TChartPen pen;
  TChartBrush brush;
  TKivShadow shadow;
  TKivFont font;
  TKivShape shape;

  TKivGradientEditor gradientEditor(nullptr, &gradient);
  gradientEditor.FormShow();
  TPenDialog penDialog;
  penDialog.ThePen = &pen;
  penDialog.FormShow();
  TBrushDialog brushDialog;
  brushDialog.TheBrush = &brush;
  brushDialog.FormShow();
  TKivShadowEditor shadowEditor;
  shadowEditor.RefreshControls(&shadow);
  TKivFontEditor fontEditor;
  fontEditor.RefreshControls(&font);
  std::unique_ptr<TFormKivShape> shapeForm(TFormKivShape::CreateForm(nullptr, &shape));

  struct Case {
    const char* name;
    TButtonColor* button;
    std::function<TColor()> value;
  };
  const std::vector<Case> cases = {
      {"gradient start", gradientEditor.BStart, [&] { return gradient.StartColor(); }},
      {"gradient middle", gradientEditor.BMid, [&] { return gradient.GetMidColor(); }},
      {"gradient end", gradientEditor.BEnd, [&] { return gradient.EndColor(); }},
      {"pen", penDialog.BColor, [&] { return pen.Color(); }},
      {"brush", brushDialog.BColor, [&] { return brush.Color(); }},
      {"brush back", brushDialog.BBackColor, [&] { return brush.BackColor(); }},
      {"shadow", shadowEditor.BColor, [&] { return shadow.Color(); }},
      {"font", fontEditor.BColor, [&] { return font.Color(); }},
      {"shape", shapeForm->BColor, [&] { return shape.Color(); }},
  };
  ModalAnswer answer([](QDialog* d) {
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0x12, 0x34, 0x56));
    return int(QDialog::Accepted);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.button->click();
    EXPECT_EQ(c.value(), TColor(0x563412));
  }
  EXPECT_EQ(answer.Calls, int(cases.size()));
  EXPECT_TRUE(gradientEditor.Modified());
  EXPECT_TRUE(penDialog.Modified());
}

}  // namespace
