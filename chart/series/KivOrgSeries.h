// The organisation chart: each point is a node whose label is its text and whose Y value is the
// index of its superior (-1 at the top). Every node owns a text box; the series lays the tree
// out level by level from the top of the chart rectangle, each group of siblings centred under
// its superior, and joins them with squared or diagonal connector lines. No axes.
#pragma once

#include <memory>
#include <vector>

#include "KivTools.h"

enum TOrgLineStyle { lsSquared, lsDiagonal };
extern const TEnumInfo OrgLineStyleInfo;

class TOrgSeries;

// A node's text box: centred text, and a place the layout decides at every drawing.
class TOrgShape : public TTextShape {
  KIV_CLASS(TOrgShape, TTextShape)

 public:
  explicit TOrgShape(TCustomKivPanel* panel = nullptr);
};

class TOrgItem : public TCollectionItem {
  KIV_CLASS(TOrgItem, TCollectionItem)

 public:
  explicit TOrgItem(TCollection* collection);
  ~TOrgItem() override;

  TOrgShape* Format() const { return FFormat.get(); }
  void SetFormat(const TOrgShape* v) { FFormat->Assign(v); }
  TOrgSeries* Series() const;
  // The label of the point with this item's index.
  QString Text() const;
  void SetText(const QString& v);
  // The point's Y value rounded; -1 for a top-level node.
  int Superior() const;
  void SetSuperior(int v);
  TOrgItem* AddChild(const QString& text);
  TOrgItem* AddBrother(const QString& text);
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TOrgShape> FFormat;
};

class TOrgItemCollection : public TOwnedCollection {
  KIV_CLASS(TOrgItemCollection, TOwnedCollection)

 public:
  explicit TOrgItemCollection(TPersistent* owner) : TOwnedCollection(owner, TOrgItem::StaticClass()) {}
  TOrgItem* Get(int index) const { return static_cast<TOrgItem*>(Items(index)); }
  TOrgItem* operator[](int index) const { return Get(index); }
};

// Gaps of the layout, in pixels.
class TSpacing : public TPersistent {
  KIV_CLASS(TSpacing, TPersistent)

 public:
  explicit TSpacing(TOrgSeries* series = nullptr) : FSeries(series) {}
  int Horizontal() const { return FHorizontal; }
  void SetHorizontal(int v);
  int Vertical() const { return FVertical; }
  void SetVertical(int v);
  void Assign(const TPersistent* source) override;

 private:
  friend class TOrgSeries;
  TOrgSeries* FSeries;
  int FHorizontal = 8;
  int FVertical = 16;
};

class TOrgSeries : public TChartSeries {
  KIV_CLASS(TOrgSeries, TChartSeries)

 public:
  explicit TOrgSeries(TComponent* owner = nullptr);
  ~TOrgSeries() override;

  TOrgItemCollection* Items() const { return FItems.get(); }
  void SetItems(const TOrgItemCollection* v) { FItems->Assign(v); }
  TOrgItem* Item(int index) const { return FItems->Get(index); }
  TOrgShape* Format() const { return FFormat.get(); }
  void SetFormat(const TOrgShape* v) { FFormat->Assign(v); }
  TOrgLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TOrgLineStyle v);
  TSpacing* Spacing() const { return FSpacing.get(); }
  void SetSpacing(const TSpacing* v) { FSpacing->Assign(v); }

  // A node with text under superior (-1: top level); its index.
  int Add(const QString& text, int superior);
  using TChartSeries::Add;
  int AddXY(double x, double y, const QString& label = QString(), TColor color = clDefault) override;
  // A new item with the series' format and the given text.
  TOrgItem* AddNode(const QString& text);
  // The first point under index, -1 when none.
  int FirstChild(int index) const;
  // The nodes under superior in index order (only those with a visible box when onlyVisible).
  std::vector<int> GetChilds(int superior, bool onlyVisible) const;
  // Nodes that both a point and an item stand for.
  int NodeCount() const;

  // Deletes the node with its whole subtree; later superiors are renumbered.
  void Delete(int index) override;
  using TChartSeries::Delete;
  void ClearLists() override;
  void SwapValueIndex(int a, int b) override;
  void Loaded() override;
  void ReadData(TStream& stream) override;
  void SetParentChart(TCustomAxisPanel* chart) override;

  // The middle of the node's box, and its bottom.
  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  // The first node laid out by the last drawing whose box holds the pixel, -1 when none.
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  bool UseAxis() const override { return false; }
  bool IsValidSourceOf(TChartSeries* series) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QString GetEditorClass() const override { return "TOrgSeriesEditor"; }
  void Assign(const TPersistent* source) override;

 private:
  // A node for every point that has none yet, its text the point's label.
  void AddMissingNodes();
  // Places and draws one group of siblings at centreX (top level: before the view's offset),
  // topY; answers the group's row height.
  int LayoutLevel(const std::vector<int>& nodes, int centreX, int topY, bool topLevel);

  std::unique_ptr<TOrgShape> FFormat;
  std::unique_ptr<TOrgItemCollection> FItems;
  std::unique_ptr<TSpacing> FSpacing;
  TOrgLineStyle FLineStyle = lsSquared;
  // Nodes the last drawing placed: hidden branches keep stale boxes that no click may find.
  std::vector<bool> FPlaced;
  // While drawing: the points under each node, and the visible nodes under each node (slot 0
  // for the top level), each list handed out once.
  std::vector<int> FDrawChildCount;
  std::vector<std::vector<int>> FDrawChilds;
};
