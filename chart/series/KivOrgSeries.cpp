#include "KivOrgSeries.h"

#include <algorithm>
#include <cmath>

#include "KiEnginePanel.h"
#include "KivFormat.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"
#include "KivDrawLimits.h"

const TEnumInfo OrgLineStyleInfo("TOrgLineStyle", {"lsSquared", "lsDiagonal"});

// ================================================================ node box

KIV_PROPERTIES(TOrgShape) {
  return {
      PropRedeclare("CustomPosition").Default(true),
      // The layout places the box at every drawing.
      PropRedeclare("Left").NotStored(),
      PropRedeclare("Top").NotStored(),
      PropRedeclare("TextAlignment").Default(int64_t{taCenter}),
  };
}

TOrgShape::TOrgShape(TCustomKivPanel* panel) : TTextShape(panel) {
  SetTextAlignment(taCenter);
  CustomPositionDefault = true;
  FCustomPosition = true;
}

// ================================================================ items

KIV_PROPERTIES(TOrgItem) {
  return {PropObject("Format", &Self::Format, &Self::SetFormat)};
}

TOrgItem::TOrgItem(TCollection* collection) : TCollectionItem(collection) {
  TOrgSeries* series = Series();
  FFormat = std::make_unique<TOrgShape>(series ? series->ParentChart() : nullptr);
}

TOrgItem::~TOrgItem() = default;

TOrgSeries* TOrgItem::Series() const {
  return Collection() ? dynamic_cast<TOrgSeries*>(Collection()->GetOwner()) : nullptr;
}

QString TOrgItem::Text() const {
  TOrgSeries* s = Series();
  return s && Index() < s->Count() ? s->GetXLabel(Index()) : QString();
}

void TOrgItem::SetText(const QString& v) {
  if (TOrgSeries* s = Series()) {
    s->SetXLabel(Index(), v);
    s->Repaint();
  }
}

int TOrgItem::Superior() const {
  TOrgSeries* s = Series();
  return s && Index() < s->Count() ? int(Round(s->YValue(Index()))) : -1;
}

void TOrgItem::SetSuperior(int v) {
  TOrgSeries* s = Series();
  if (s && Index() < s->Count()) s->SetYValue(Index(), v);
}

TOrgItem* TOrgItem::AddChild(const QString& text) {
  TOrgSeries* s = Series();
  return s ? s->Item(s->Add(text, Index())) : nullptr;
}

TOrgItem* TOrgItem::AddBrother(const QString& text) {
  TOrgSeries* s = Series();
  return s ? s->Item(s->Add(text, Superior())) : nullptr;
}

void TOrgItem::Assign(const TPersistent* source) {
  if (const auto* item = dynamic_cast<const TOrgItem*>(source)) {
    FFormat->Assign(item->FFormat.get());
    return;
  }
  TCollectionItem::Assign(source);
}

KIV_IMPLEMENT(TOrgItemCollection)

// ================================================================ spacing

KIV_PROPERTIES(TSpacing) {
  return {
      PropInt("Horizontal", &Self::Horizontal, &Self::SetHorizontal, 8),
      PropInt("Vertical", &Self::Vertical, &Self::SetVertical, 16),
  };
}

void TSpacing::SetHorizontal(int v) {
  if (FHorizontal == v) return;
  FHorizontal = v;
  if (FSeries) FSeries->Repaint();
}

void TSpacing::SetVertical(int v) {
  if (FVertical == v) return;
  FVertical = v;
  if (FSeries) FSeries->Repaint();
}

void TSpacing::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TSpacing*>(source)) {
    SetHorizontal(s->FHorizontal);
    SetVertical(s->FVertical);
    return;
  }
  TPersistent::Assign(source);
}

// ================================================================ series

KIV_PROPERTIES(TOrgSeries) {
  return {
      PropObject("Format", &Self::Format, &Self::SetFormat),
      PropObject("Items", &Self::Items, &Self::SetItems),
      PropEnum("LineStyle", &Self::LineStyle, &Self::SetLineStyle, OrgLineStyleInfo, lsSquared),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropRedeclare("ShowInLegend").Default(false),
      PropObject("Spacing", &Self::Spacing, &Self::SetSpacing),
  };
}

TOrgSeries::TOrgSeries(TComponent* owner) : TChartSeries(owner) {
  FFormat = std::make_unique<TOrgShape>(nullptr);
  FItems = std::make_unique<TOrgItemCollection>(this);
  FSpacing = std::make_unique<TSpacing>(this);
  Pen()->SetEndStyle(esSquare);
  SetShowInLegend(false);
  ComputesShownRange = false;
  SetManualData(true);
  // Points stay in the order they were added: item i always belongs to point i.
  XValues()->SetOrder(loNone);
}

TOrgSeries::~TOrgSeries() {
  FFormat.reset();
  FItems.reset();
  FSpacing.reset();
}

void TOrgSeries::SetLineStyle(TOrgLineStyle v) {
  if (FLineStyle == v) return;
  FLineStyle = v;
  Repaint();
}

int TOrgSeries::Add(const QString& text, int superior) {
  return TChartSeries::Add(superior, text, clDefault);
}

int TOrgSeries::AddXY(double x, double y, const QString& label, TColor color) {
  const int result = TChartSeries::AddXY(x, y, label, color);
  while (FItems->Count() < Count() - 1) AddNode(QString());
  if (FItems->Count() == Count() - 1) AddNode(label);
  return result;
}

TOrgItem* TOrgSeries::AddNode(const QString& text) {
  auto* item = FItems->Add<TOrgItem>();
  item->Format()->Assign(FFormat.get());
  item->Format()->SetParent(ParentChart());
  item->Format()->SetText(text);
  return item;
}

int TOrgSeries::NodeCount() const {
  return std::min(Count(), FItems->Count());
}

int TOrgSeries::FirstChild(int index) const {
  for (int i = 0; i < Count(); ++i)
    if (int(Round(YValue(i))) == index) return i;
  return -1;
}

std::vector<int> TOrgSeries::GetChilds(int superior, bool onlyVisible) const {
  std::vector<int> list;
  for (int i = 0; i < NodeCount(); ++i)
    if (int(Round(YValue(i))) == superior && (!onlyVisible || Item(i)->Format()->Visible())) list.push_back(i);
  return list;
}

void TOrgSeries::Delete(int index) {
  if (index < 0 || index >= Count()) {
    TChartSeries::Delete(index);  // the base reports the bad index
    return;
  }
  // The subtree is gathered first, each node once: superiors come from files, and a node that
  // is its own superior or a ring of superiors must neither recurse nor loop.
  const int n = Count();
  std::vector<bool> doomed(static_cast<size_t>(n), false);
  std::vector<std::vector<int>> children(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (const int64_t sup = Round(YValue(i)); sup >= 0 && sup < n) children[size_t(sup)].push_back(i);
  std::vector<int> pending{index};
  doomed[size_t(index)] = true;
  while (!pending.empty()) {
    const int k = pending.back();
    pending.pop_back();
    for (int child : children[size_t(k)])
      if (!doomed[size_t(child)]) {
        doomed[size_t(child)] = true;
        pending.push_back(child);
      }
  }
  // Highest index first, so the lower ones still stand where they were.
  for (int i = n - 1; i >= 0; --i) {
    if (!doomed[size_t(i)]) continue;
    TChartSeries::Delete(i);
    if (i < FItems->Count()) delete FItems->Get(i);
  }
  // Every superior above a deleted node moves down by the number of deleted nodes below it.
  std::vector<int> deletedBelow(size_t(n) + 1, 0);
  for (int i = 0; i < n; ++i) deletedBelow[size_t(i) + 1] = deletedBelow[size_t(i)] + (doomed[size_t(i)] ? 1 : 0);
  for (int i = 0; i < Count(); ++i) {
    const double s = YValue(i);
    const int64_t sup = Round(s);
    if (sup < 0) continue;
    const int shift = deletedBelow[size_t(std::min<int64_t>(sup, n))];
    if (shift > 0) YValues()->SetValue(i, s - shift);
  }
}

void TOrgSeries::ClearLists() {
  TChartSeries::ClearLists();
  if (!HasState(csLoading)) FItems->Clear();
}

void TOrgSeries::SwapValueIndex(int a, int b) {
  TChartSeries::SwapValueIndex(a, b);
  if (a < FItems->Count() && b < FItems->Count()) FItems->Exchange(a, b);
}

void TOrgSeries::Loaded() {
  TChartSeries::Loaded();
  AddMissingNodes();
}

// Points read in order are appended without AddXY, which would have made their nodes.
void TOrgSeries::ReadData(TStream& stream) {
  sysutils::ScopeGuard nodes([this] { AddMissingNodes(); });
  TChartSeries::ReadData(stream);
}

void TOrgSeries::AddMissingNodes() {
  while (FItems->Count() < Count()) AddNode(GetXLabel(FItems->Count()));
}

void TOrgSeries::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  if (!FItems) return;
  for (int i = 0; i < FItems->Count(); ++i) Item(i)->Format()->SetParent(chart);
}

int TOrgSeries::CalcXPos(int index) {
  if (index < 0 || index >= FItems->Count()) return 0;
  const TRect& r = Item(index)->Format()->ShapeBounds;
  return (r.Left + r.Right) / 2;
}

int TOrgSeries::CalcYPos(int index) {
  if (index < 0 || index >= FItems->Count()) return 0;
  return Item(index)->Format()->ShapeBounds.Bottom;
}

int TOrgSeries::Clicked(const TChartDrawContext& /*context*/, int x, int y) {
  for (int i = 0; i < NodeCount() && i < int(FPlaced.size()); ++i) {
    if (!FPlaced[i]) continue;
    const TRect& r = Item(i)->Format()->ShapeBounds;
    if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return i;
  }
  return -1;
}

bool TOrgSeries::IsValidSourceOf(TChartSeries* series) {
  return series != nullptr && series != this && series->Is<TOrgSeries>();
}

// ---------------------------------------------------------------- drawing

void TOrgSeries::DrawAllValues(const TChartDrawContext& context) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  for (int i = 0; i < NodeCount(); ++i) {
    TOrgShape* box = Item(i)->Format();
    box->SetText(GetXLabel(i));
    if (box->AutoSize()) box->CalcBounds(chart);
  }
  FPlaced.assign(NodeCount(), false);
  // Who hangs under whom, once: asking every node for its children would cost the square of
  // the node count.
  const int n = NodeCount();
  FDrawChildCount.assign(size_t(n), 0);
  FDrawChilds.assign(size_t(n) + 1, {});
  for (int i = 0; i < Count(); ++i)
    if (const int64_t sup = Round(YValue(i)); sup >= 0 && sup < n) ++FDrawChildCount[size_t(sup)];
  for (int i = 0; i < n; ++i) {
    const int64_t sup = Round(YValue(i));
    if ((sup == -1 || (sup >= 0 && sup < n)) && Item(i)->Format()->Visible()) FDrawChilds[size_t(sup + 1)].push_back(i);
  }
  auto drawChilds = [this](int superior) { return std::move(FDrawChilds[size_t(superior + 1)]); };
  const TRect& plot = chart->PlotRect;
  // Depth first with a stack of our own: a chain of superiors from a file may be as deep as the
  // file is long. Each group draws its drop line, then itself, then its children's groups.
  struct TGroup {
    std::vector<int> Nodes;
    int CentreX, TopY;
    bool TopLevel;
    int DropX = 0, DropFrom = 0, DropTo = 0;
    bool Drop = false;
  };
  std::vector<TGroup> pending;
  pending.push_back({drawChilds(-1), (plot.Left + plot.Right) / 2, plot.Top, true});
  TCanvas3D* canvas = context.Canvas;
  const int oy = chart->View3DOptions()->VertOffset();
  const int vGap = FSpacing->Vertical();
  while (!pending.empty()) {
    TGroup group = std::move(pending.back());
    pending.pop_back();
    if (group.Drop) {
      canvas->AssignVisiblePen(Pen());
      canvas->DoVertLine(group.DropX, group.DropFrom, group.DropTo);
    }
    if (group.Nodes.empty()) continue;
    const int rowHeight = LayoutLevel(group.Nodes, group.CentreX, group.TopY, group.TopLevel);
    std::vector<TGroup> next;
    for (int k : group.Nodes) {
      std::vector<int> children = drawChilds(k);
      if (children.empty()) continue;
      const TRect& r = Item(k)->Format()->ShapeBounds;
      const int mid = (r.Left + r.Right) / 2;
      TGroup child{std::move(children), mid, KivDrawnPosition(int64_t(group.TopY) + rowHeight + vGap), false};
      if (child.Nodes.size() >= 2 && FLineStyle == lsSquared) {
        child.Drop = true;
        child.DropX = mid;
        child.DropFrom = r.Bottom;
        child.DropTo = KivDrawnPosition(int64_t(group.TopY) + oy + rowHeight + vGap / 2);
      }
      next.push_back(std::move(child));
    }
    for (auto it = next.rbegin(); it != next.rend(); ++it) pending.push_back(std::move(*it));
  }
}

int TOrgSeries::LayoutLevel(const std::vector<int>& nodes, int centreX, int topY, bool topLevel) {
  if (nodes.empty()) return 0;
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = chart->Canvas();
  const int ox = chart->View3DOptions()->HorizOffset();
  const int oy = chart->View3DOptions()->VertOffset();
  const int n = int(nodes.size());
  const int hGap = FSpacing->Horizontal(), vGap = FSpacing->Vertical();

  // Gaps and widths from a file may be any integer: the row is measured wide.
  int64_t wide = int64_t(hGap) * (n - 1);
  for (int k : nodes) wide += std::max(Item(k)->Format()->Width(), 0);
  const int groupWidth = KivDrawnPosition(wide);
  for (int k : nodes) {
    TRect& r = Item(k)->Format()->ShapeBounds;
    const int h = KivDrawnPosition(int64_t(r.Bottom) - r.Top);
    r.Top = KivDrawnPosition(int64_t(topY) + oy);
    r.Bottom = r.Top + h;
  }

  int x = (topLevel ? centreX + ox : centreX) - groupWidth / 2;
  int rowHeight = 0, firstMid = 0, lastMid = 0, barY = 0;
  bool hasSuperior = false;
  const TRect& origin = chart->PanelBounds;
  for (int i = 0; i < n; ++i) {
    const int k = nodes[i];
    TOrgShape* box = Item(k)->Format();
    TRect& r = box->ShapeBounds;
    const int w = KivDrawnPosition(int64_t(r.Right) - r.Left);
    FPlaced[k] = true;
    r.Left = x;
    r.Right = x + w;
    const int mid = x + w / 2;
    if (i == 0) firstMid = mid;
    lastMid = mid;

    const int s = int(Round(YValue(k)));
    if (s != -1 && s >= 0 && s < NodeCount()) {
      hasSuperior = true;
      canvas->AssignVisiblePen(Pen());
      const bool single = FDrawChildCount[size_t(s)] == 1;
      if (FLineStyle == lsDiagonal) {
        canvas->Line(single ? CalcXPos(s) : mid, r.Top, CalcXPos(s), CalcYPos(s));
      } else {
        barY = single ? CalcYPos(s) : r.Top - vGap / 2;
        canvas->DoVertLine(mid, barY, r.Top);
      }
    }
    // The box measures in chart pixels; it draws relative to the panel's bounds.
    box->DrawText(chart, TRect{r.Left - origin.Left, r.Top - origin.Top, r.Right - origin.Left, r.Bottom - origin.Top},
                  0, box->Text().count(QChar(KivLineSeparator)) + 1);
    rowHeight = std::max(rowHeight, r.Bottom - r.Top + 1);
    x = KivDrawnPosition(int64_t(x) + w + 1);
    if (i < n - 1) x = KivDrawnPosition(int64_t(x) + hGap);
    else if (box->Shadow()->Visible() && KivDrawnOffset(box->Shadow()->HorizSize()) > 0) x += KivDrawnOffset(box->Shadow()->HorizSize());
  }

  if (FLineStyle == lsSquared && n > 1 && hasSuperior) {
    canvas->AssignVisiblePen(Pen());
    canvas->DoHorizLine(firstMid, lastMid, barY);
  }
  return rowHeight;
}

// ---------------------------------------------------------------- samples and copies

int TOrgSeries::AddSampleValues(int /*count*/, bool /*onlyMandatory*/) {
  static const char* const kFirst[9] = {"Anna", "Boris", "Clara", "Dmitri", "Elena",
                                        "Felix", "Galina", "Hugo", "Irina"};
  static const char* const kLast[9] = {"Orlova", "Barton", "Keller", "Marsh", "Novak",
                                       "Petrov", "Quinn", "Sorel", "Varga"};
  auto person = [](const char* title) {
    return QString::fromLatin1(kFirst[RandomValue(9)]) + u' ' + QString::fromLatin1(kLast[RandomValue(9)]) +
           QChar(KivLineSeparator) + QString::fromLatin1(title);
  };
  const QString cr{QChar(KivLineSeparator)};
  const int president = Add(person("President"), -1);
  Add(person("Sales Director"), president);
  const int manager = Add(person("Product Manager") + cr + "USA", president);
  Add(person("Asian Sales"), manager);
  const int relations = Add(person("Human Relations"), president);
  return Add(person("Assistant"), relations);
}

void TOrgSeries::Assign(const TPersistent* source) {
  TChartSeries::Assign(source);
  if (const auto* s = dynamic_cast<const TOrgSeries*>(source)) {
    FItems->Assign(s->FItems.get());
    FLineStyle = s->FLineStyle;
    FSpacing->FHorizontal = s->FSpacing->FHorizontal;
    FSpacing->FVertical = s->FSpacing->FVertical;
  }
}

// ---------------------------------------------------------------- registration

void RegisterKivOrgSeriesUnit() {
  RegisterClasses({TOrgShape::StaticClass(), TOrgItem::StaticClass()});
  RegisterKivSeries(TOrgSeries::StaticClass(), &KivMsg_GalleryOrgSeries, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivOrgSeriesUnit() {
  UnRegisterKivSeries({TOrgSeries::StaticClass()});
  for (const TClassInfo* c : {TOrgItem::StaticClass(), TOrgShape::StaticClass()}) UnRegisterClass(c);
}
