// The chart toolbar: a bar beside a panel that turns drags on the panel into changes of its
// 3D view (rotation, offset, zoom, depth, exploded pie slices), and offers the editor, the
// print preview, copying, saving and the 3D switch, with a label that tells what a drag does.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "KivChart.h"
#include "KivScroB.h"
#include "NamedHandler.h"

class QButtonGroup;
class QFrame;
class QIcon;
class QLabel;
class QToolButton;
class TChartEditor;
class TChartPreviewer;
class TFreeLink;
class TPieSeries;

// A panel control whose window is the bar itself: its buttons and label are child windows of it.
class TCustomKivCommander : public QWidget, public TCustomPanelNoCaption, public IKivEventListener {
  KIV_CLASS(TCustomKivCommander, TCustomPanelNoCaption)

 public:
  explicit TCustomKivCommander(QWidget* parent = nullptr);
  // Made by a stream reader: no parent window until it is placed in one.
  explicit TCustomKivCommander(TComponent* owner);
  ~TCustomKivCommander() override;

  // Created on first read; SetGradient(null) frees it, anything else is copied in.
  TKivGradient* Gradient();
  bool HasGradient() const { return FGradient != nullptr; }
  void SetGradient(const TKivGradient* v);
  TCustomKivPanel* Panel() const { return FPanel; }
  virtual void SetPanel(TCustomKivPanel* panel);
  bool Vertical() const { return FVertical; }
  // A bar aligned to a side of its parent moves to the left side (vertical) or the top.
  void SetVertical(bool v);
  // Kept for the stream and the program; the parent window's layout places the bar.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign v) { FAlign = v; }
  // The button of the last mouse-down on the panel.
  TMouseButton MouseButton() const { return FButton; }
  // The panel look of the bar: a raised outer bevel on the button-face colour by default.
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  // Enabled and Visible as the program set them, whatever the parent window's state; the
  // window is the one answer, also after show() and hide().
  bool Enabled() const { return WidgetEnabledAsSet(*this); }
  void SetEnabled(bool v) { setEnabled(v); }
  bool Visible() const { return WidgetVisibleAsSet(*this); }
  void SetVisible(bool v) { TCustomPanelNoCaption::SetVisible(v); }
  // Hints of the bar's own; taking a value of its own stops following the parent's.
  void SetShowHint(bool v);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool v) { FParentShowHint = v; }
  // The component's name is the window's object name too.
  void SetName(const std::string& newName) override;
  // After the bar was put in place without a panel: its parent's panel, or the first panel
  // among the parent's children.
  void Loaded() override;
  // The panel's painting: bevels and border on the bar's colour, the gradient inside.
  void Paint() override;
  // Laid out, the bar keeps the size it was given.
  QSize sizeHint() const override { return size(); }

  // The other settings of a window control, kept for the program and the form file.
  TControlSettings& Control() { return FControl; }

  void KivEvent(TKivEvent* event) override;
  virtual void DoMouseDown(int /*x*/, int /*y*/) {}
  virtual void DoMouseMove(int /*x*/, int /*y*/, TShiftState /*shift*/) {}
  virtual void DoMouseUp() {}
  // Whether the panel keeps its own mouse handling.
  virtual bool DoPanelMouse() { return true; }
  virtual void ShowHideControls(bool enabled);
  virtual void RemovingControl(QWidget* /*control*/) {}

  // The controls the bar made, in creation order.
  const std::vector<QWidget*>& OwnedControls() const { return FOwned; }
  // "Chart" for an axis panel, else "Panel".
  QString KivPanelClass() const;
  void ReAlignKivControls();
  void FreeOwnedControls();

 protected:
  // The bitmap holds the normal and the disabled glyph side by side; none leaves the button bare.
  QToolButton* CreateButton(int position, const QString& hint, int groupIndex, const TBitmap* bitmap,
                            std::function<void()> onClick);
  // The same with the glyphs of the program's bitmap resource of that name (none when empty).
  QToolButton* CreateButton(int position, const QString& hint, int groupIndex, const QString& glyph,
                            std::function<void()> onClick);
  QFrame* CreateBevel(int position);
  QLabel* CreateLabel(int position, TColor color);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool FDestroying = false;

 private:
  void Init();
  bool IsShowHintStored() const { return !FParentShowHint; }
  static TControlSettings* ControlOf(TPersistent* o) { return &static_cast<Self*>(o)->FControl; }
  TControlSettings FControl{this};
  void PlaceAt(QWidget* control, int position);
  QToolButton* NewButton(int position, const QString& hint, int groupIndex, const QIcon& icon,
                         std::function<void()> onClick);
  std::unique_ptr<TKivGradient> FGradient;
  TMouseButton FButton = mbLeft;
  TCustomKivPanel* FPanel = nullptr;
  bool FVertical = false;
  TAlign FAlign = alNone;
  bool FParentShowHint = false;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TColor FColor = clBtnFace;
  std::vector<QWidget*> FOwned;
  QButtonGroup* FModeGroup;
  std::unique_ptr<TFreeLink> FLink;
};

enum TCommanderControls : uint8_t {
  tcbNormal, tcbSeparator, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcbEdit, tcbPrintPreview, tcbCopy, tcbSave,
  tcbLabel, tcb3D
};

class TKivCommander;
using TKivEditedChartEvent = std::function<void(TKivCommander* sender, TCustomChart* chart)>;
using TKivCommanderOnSetLabel = std::function<void(TKivCommander* sender, QString& text)>;

class TKivCommander : public TCustomKivCommander {
  KIV_CLASS(TKivCommander, TCustomKivCommander)

 public:
  explicit TKivCommander(QWidget* parent = nullptr);
  explicit TKivCommander(TComponent* owner);
  ~TKivCommander() override;

  TChartEditor* ChartEditor() const { return FChartEditor; }
  void SetChartEditor(TChartEditor* v);
  TChartPreviewer* Previewer() const { return FPreviewer; }
  void SetPreviewer(TChartPreviewer* v);
  bool EnablePieExploding = true;
  bool LabelValues() const { return FLabelValues; }
  void SetLabelValues(bool v);
  TNamedHandler<TKivEditedChartEvent> OnEditedChart;
  TNamedHandler<TKivCommanderOnSetLabel> OnSetLabel;

  TCommanderControls GetDefault() const;
  void SetDefault(TCommanderControls mode);
  void CreateControls(std::initializer_list<TCommanderControls> controls);
  void CreateControls(const std::vector<TCommanderControls>& controls);
  void RepositionControls();

  void ButtonNormalClick();
  void ButtonRotateClick();
  void ButtonMoveClick();
  void ButtonZoomClick();
  void ButtonDepthClick();
  void ButtonEditClick();
  void ButtonPrintClick();
  void Button3DClick();
  void ButtonCopyClick();
  void ButtonSaveClick();
  void SetLabelCaption(const QString& text);

  QToolButton* Button(TCommanderControls c) const;
  QLabel* Label() const { return FLabel; }
  bool Dragging() const { return FDragging; }
  int ExplodingSlice() const { return FSlice; }

  void DoMouseDown(int x, int y) override;
  void DoMouseMove(int x, int y, TShiftState shift) override;
  void DoMouseUp() override;
  bool DoPanelMouse() override;
  void ShowHideControls(bool enabled) override;
  void RemovingControl(QWidget* control) override;
  TPieSeries* GetPieSeries(int x, int y);

 private:
  void Init();
  bool IsDown(TCommanderControls c) const;
  void Make3D();
  void DoRotate(int x, int y, TShiftState shift);
  void DoMove(int x, int y);
  void DoZoom(int y);
  void DoDepth(int x, int y);
  void DoExplode(int x, int y);
  int DragRatio(int k, int a, int b, int x, int y) const;
  void ShowValues();

  QToolButton* FButtons[12] = {};
  QLabel* FLabel = nullptr;
  TChartEditor* FChartEditor = nullptr;
  TChartPreviewer* FPreviewer = nullptr;
  bool FLabelValues = true;
  bool FDragging = false;
  int FSlice = -1;
  int FOldX = 0, FOldY = 0;
  TPieSeries* FPie = nullptr;
  std::unique_ptr<TFreeLink> FComponentLink;
};
