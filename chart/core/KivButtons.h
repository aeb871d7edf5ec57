// Small controls the editor dialogs place on their forms: a push button that
// draws a sample of what it edits, the colour button, a flat drop-down list,
// the colour dialog with the custom colours shared by the whole program, and
// a panel whose content is drawn by its owner through the 3D canvas.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <functional>

#include "KivPanelExt.h"

// ---------------------------------------------------------------- editor button

// A push button with a small sample of the edited object at its right end.
class TKivButton : public QPushButton {
 public:
  explicit TKivButton(QWidget* parent = nullptr);

  // Links the button to a published property of object (none for an empty name).
  void LinkProperty(TPersistent* object, const QString& propertyName);
  TPersistent* LinkedObject() const { return FInstance; }
  const TPropInfo* LinkedProperty() const { return FInfo; }
  // The sample area at the right end of the button.
  TRect SymbolRectangle() const;
  // Draws the sample; nothing here.
  virtual void DrawSymbol(TCanvas3D* canvas);
  // Runs on every press of the button (clicked()); here it only fires OnClick.
  // Descendants that open an editor fire it only when the edit changed something.
  virtual void Click();
  std::function<void(TKivButton* sender)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

  TPersistent* FInstance = nullptr;  // not owned
  const TPropInfo* FInfo = nullptr;
};

using TButtonGetColorProc = std::function<TColor()>;

// The colour button: shows a colour and edits it in the colour dialog.
class TButtonColor : public TKivButton {
 public:
  explicit TButtonColor(QWidget* parent = nullptr);

  TButtonGetColorProc GetColorProc;
  // The callback's colour, else the linked property's (as RGB), else the own one.
  TColor GetSymbolColor() const;
  void SetSymbolColor(TColor color);
  void DrawSymbol(TCanvas3D* canvas) override;
  // Opens the colour dialog; a changed colour is stored and OnClick fires.
  void Click() override;

 private:
  TColor FSymbolColor = clBlack;
};

// ---------------------------------------------------------------- flat combo

// A drop-down list with a flat look while the mouse is outside and it has no focus.
class TComboFlat : public QComboBox {
 public:
  explicit TComboFlat(QWidget* parent = nullptr);
  int Add(const QString& text);
  int AddObject(const QString& text, void* object);
  // The selected item's text; empty when nothing is selected.
  QString CurrentItem() const;
  // The object attached to the selected item, or null.
  void* SelectedObject() const;
  int GetDropWidth() const;
  void SetDropWidth(int width);
  bool IsDropWidthStored() const { return GetDropWidth() != width(); }
  // Height in pixels of every row of the open list.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  bool MouseInside() const { return FMouseInside; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showPopup() override;

 private:
  int AddItem(const QString& text, const QVariant& data);

  bool FMouseInside = false;
  int FDropWidth = 0;  // 0: as wide as the control
  int FItemHeight = 13;
};

// ---------------------------------------------------------------- colour dialog

// The chosen colour, or the given one when the dialog is cancelled.
TColor EditColor(QWidget* owner, TColor color);
// True (and color set) when the user chose another colour.
bool EditColorDialog(QWidget* owner, TColor& color);

// ---------------------------------------------------------------- 3D drawing panel

using TDraw3DPaintEvent = std::function<void(TComponent* sender, const TRect& rect)>;

// A panel whose whole content is drawn by OnPaint through the 3D canvas.
class TDraw3D : public TCustomKivPanelExtended {
  KIV_CLASS(TDraw3D, TCustomKivPanelExtended)

 public:
  explicit TDraw3D(TComponent* owner);
  TNamedHandler<TDraw3DPaintEvent> OnPaint;
  void InternalDraw(const TRect& rect) override;
};
