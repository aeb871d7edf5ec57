#include "KivMapSeriesEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivChartGrid.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivGradientEditor.h"
#include "KivGriEd.h"
#include "KivLisB.h"
#include "FloatText.h"
#include "KivMapSeries.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"
#include "SysErrors.h"
#include "KivSeriesUnits.h"

namespace {
// The colour stored for point i, clDefault when it has none of its own.
TColor StoredColor(const TMapSeries* map, int i) {
  const std::vector<TColor>* colors = map->PointColors();
  return colors && i < int(colors->size()) ? (*colors)[i] : clDefault;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return KivNamed(new QPushButton(QString::fromUtf8(caption), parent), name);
}
}  // namespace

TMapSeriesEditor::TMapSeriesEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("MapSeriesEditor");
  resize(398, 203);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  TabGlobal = KivAddSheet(PageControl1, "TabGlobal", "Global");
  auto* global = new QGridLayout(TabGlobal);
  ButtonPen1 = KivNamed(new TButtonPen(TabGlobal), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Border..."));
  KivRoomForSample(ButtonPen1);
  BMapBrush = Button(TabGlobal, "BMapBrush", "B&rush...");
  UDMapTransp = KivSpinEdit(TabGlobal, "Edit1", "UDMapTransp", 0, 100);
  CBTransp = KivCheckBox(TabGlobal, "CBTransp", "Tr&ansparent");
  UDPointSize = KivSpinEdit(TabGlobal, "EPointSize", "UDPointSize", 1, 1000);
  global->addWidget(ButtonPen1, 0, 0);
  global->addWidget(BMapBrush, 0, 1);
  KivAddBuddyRow(global, 1, 0, "Label5", "&Transparency:", UDMapTransp);
  global->addWidget(CBTransp, 2, 0);
  KivAddBuddyRow(global, 3, 0, "Label6", "&Point size:", UDPointSize);
  global->setRowStretch(4, 1);

  TabShapes = KivAddSheet(PageControl1, "TabShapes", "Shapes");
  auto* shapes = new QGridLayout(TabShapes);
  ChartListBox1 = KivNamed(new TChartListBox(TabShapes), "ChartListBox1");
  ChartListBox1->SetShowSeriesIcon(false);
  ChartListBox1->EnableChangeType = false;
  ChartListBox1->SetRowHeight(20);
  // The rows are the polygons, in their order: a row dragged elsewhere or a series deleted
  // from the list would no longer be the polygon the page edits (a deleted one is freed under
  // its polygon).
  ChartListBox1->EnableDragSeries = false;
  ChartListBox1->AllowDeleteSeries = false;
  FSymbolChart = std::make_unique<TCustomChart>(nullptr);
  ChartListBox1->SymbolChart = FSymbolChart.get();
  SBAdd = Button(TabShapes, "SBAdd", "+");
  SBDelete = Button(TabShapes, "SBDelete", "-");
  SBDelete->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SBAdd);
  buttons->addWidget(SBDelete);
  shapes->addWidget(ChartListBox1, 0, 0);
  shapes->addLayout(buttons, 1, 0);
  PageControl2 = KivNamed(new QTabWidget(TabShapes), "PageControl2");
  shapes->addWidget(PageControl2, 0, 1, 2, 1);
  shapes->setColumnStretch(1, 1);

  TabValues = KivAddSheet(PageControl2, "TabValues", "Values");
  auto* values = new QGridLayout(TabValues);
  ShapeIndex = KivNamed(new QLabel(TabValues), "ShapeIndex");
  values->addWidget(KivNamed(new QLabel(QStringLiteral("Shape Index: "), TabValues), "Label3"), 0, 0);
  values->addWidget(ShapeIndex, 0, 1);
  EText = KivNamed(new QLineEdit(TabValues), "EText");
  EditZ = KivNamed(new QLineEdit(TabValues), "EditZ");
  KivAddBuddyRow(values, 1, 0, "Label2", "&Text:", EText);
  KivAddBuddyRow(values, 2, 0, "Label1", "&Z:", EditZ);
  values->setRowStretch(3, 1);

  TabFormat = KivAddSheet(PageControl2, "TabFormat", "Format");
  auto* format = new QGridLayout(TabFormat);
  ButtonPen2 = KivNamed(new TButtonPen(TabFormat), "ButtonPen2");
  ButtonPen2->setText(QStringLiteral("Bord&er..."));
  KivRoomForSample(ButtonPen2);
  CBGlobalPen = KivCheckBox(TabFormat, "CBGlobalPen", "&Global");
  BBrush = Button(TabFormat, "BBrush", "Br&ush...");
  CBGlobalBrush = KivCheckBox(TabFormat, "CBGlobalBrush", "Gl&obal");
  BGradient = KivNamed(new TButtonGradient(TabFormat), "BGradient");
  BGradient->setText(QStringLiteral("&Gradient..."));
  ButtonColor1 = KivNamed(new TButtonColor(TabFormat), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("&Color..."));
  CBDefaultColor = KivCheckBox(TabFormat, "CBDefaultColor", "&Default");
  CBClosed = KivCheckBox(TabFormat, "CBClosed", "Closed");
  CBVisible = KivCheckBox(TabFormat, "CBVisible", "&Visible");
  UDTransp = KivSpinEdit(TabFormat, "ETransp", "UDTransp", 0, 100);
  format->addWidget(ButtonPen2, 0, 0);
  format->addWidget(CBGlobalPen, 0, 1);
  format->addWidget(BBrush, 1, 0);
  format->addWidget(CBGlobalBrush, 1, 1);
  format->addWidget(ButtonColor1, 2, 0);
  format->addWidget(CBDefaultColor, 2, 1);
  format->addWidget(BGradient, 3, 0);
  format->addWidget(CBClosed, 3, 1);
  format->addWidget(CBVisible, 4, 1);
  KivAddBuddyRow(format, 5, 0, "Label4", "&Transparency:", UDTransp);

  TabPoints = KivAddSheet(PageControl2, "TabPoints", "Points");
  auto* points = new QVBoxLayout(TabPoints);
  ChartGrid1 = KivNamed(new TChartGrid(TabPoints), "ChartGrid1");
  ChartGrid1->SetShowLabels(false);
  ChartGrid1->SetShowXValues(cgsYes);
  ChartGridNavigator1 = KivNamed(new TChartGridNavigator(TabPoints), "ChartGridNavigator1");
  ChartGridNavigator1->SetGrid(ChartGrid1);
  // The grid marks the polygon's own series as entered data, but the map decides whether
  // vertices go into a chart file: without this, typed vertices were lost by a save without data.
  ChartGrid1->OnSetEditText = [this](TCustomChartGrid*, int, const QString&, int) {
    if (FMap) FMap->HasManualData = true;
  };
  points->addWidget(ChartGrid1);
  points->addWidget(ChartGridNavigator1);

  TabShadow = KivAddSheet(PageControl1, "TabShadow", "Shadow");
  EnableTabs();

  auto map = [this] { return FBusy ? nullptr : FMap; };
  ButtonPen1->OnClick = [this](TKivButton*) {
    if (FMap) FMap->Repaint();
  };
  connect(BMapBrush, &QPushButton::clicked, this, [=, this] {
    if (TMapSeries* m = map()) EditChartBrush(this, m->Brush());
  });
  connect(UDMapTransp, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (TMapSeries* m = map(); m && FShowing) m->SetTransparency(TKivTransparency(v));
  });
  connect(CBTransp, &QCheckBox::clicked, this, [=](bool v) {
    if (TMapSeries* m = map()) m->SetTransparent(v);
  });
  connect(UDPointSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (TMapSeries* m = map(); m && FShowing) m->SetPointSize(v);
  });
  connect(ChartListBox1, &QListWidget::currentRowChanged, this, [this] {
    if (!FBusy) LoadSelection();
  });
  // The list's own check box and colour symbol edit the polygon too.
  ChartListBox1->OnChangeActive = [this](TCustomChartSeries* series) {
    if (TKivPolygon* p = Selected(); p && p->Points() == series) CBVisible->setChecked(series->Active());
  };
  ChartListBox1->OnChangeColor = [this](TCustomChartSeries*) {
    if (TKivPolygon* p = Selected()) RefreshDefaultColor(p);
    ButtonColor1->update();
  };
  connect(SBAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(SBDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(EText, &QLineEdit::textChanged, this, [this](const QString& text) {
    TKivPolygon* p = Selected();
    if (FBusy || !p) return;
    p->SetText(text);
    if (QListWidgetItem* item = ChartListBox1->currentItem()) item->setText(text);
  });
  connect(EditZ, &QLineEdit::textChanged, this, [this] { ZChanged(); });
  ButtonPen2->OnClick = [this](TKivButton*) {
    if (TKivPolygon* p = Selected()) {
      p->SetParentPen(false);
      CBGlobalPen->setChecked(false);
      FMap->Repaint();
    }
  };
  connect(CBGlobalPen, &QCheckBox::clicked, this, [this](bool v) {
    if (TKivPolygon* p = Selected()) p->SetParentPen(v);
  });
  connect(BBrush, &QPushButton::clicked, this, [this] {
    TKivPolygon* p = Selected();
    if (!p) return;
    EditChartBrush(this, p->Brush());
    p->SetParentBrush(false);
    CBGlobalBrush->setChecked(false);
    FMap->Repaint();
  });
  connect(CBGlobalBrush, &QCheckBox::clicked, this, [this](bool v) {
    if (TKivPolygon* p = Selected()) p->SetParentBrush(v);
  });
  BGradient->OnClick = [this](TKivButton*) {
    ChartListBox1->viewport()->update();
    if (FMap) FMap->Repaint();
  };
  // The linked property holds the polygon's own colour, automatic for most; the swatch shows
  // the colour the map draws it in.
  ButtonColor1->GetColorProc = [this] {
    TKivPolygon* p = Selected();
    return p ? p->Color() : clNone;
  };
  ButtonColor1->OnClick = [this](TKivButton*) {
    if (TKivPolygon* p = Selected()) RefreshDefaultColor(p);
    ChartListBox1->viewport()->update();
  };
  connect(CBDefaultColor, &QCheckBox::clicked, this, [this](bool v) {
    TKivPolygon* p = Selected();
    if (!p || !v) return;
    p->SetColor(clDefault);
    RefreshDefaultColor(p);
    ButtonColor1->update();
  });
  connect(CBClosed, &QCheckBox::clicked, this, [this](bool v) {
    if (TKivPolygon* p = Selected()) p->SetClosed(v);
  });
  connect(CBVisible, &QCheckBox::clicked, this, [this](bool v) {
    if (TKivPolygon* p = Selected()) p->Points()->SetActive(v);
    ChartListBox1->viewport()->update();
  });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this](int v) {
    TKivPolygon* p = Selected();
    if (!FBusy && FShowing && p) p->SetTransparency(TKivTransparency(v));
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (FMap && ChartListBox1->count() != FMap->Shapes()->Count()) {
      FillList();
      LoadSelection();
    }
  });
}

TMapSeriesEditor::~TMapSeriesEditor() = default;

void TMapSeriesEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TMapSeriesEditor::FormShow() {
  FBusy = false;
  if (parentWidget()) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  FMap = Edited();
  if (FMap) {
    ButtonPen1->LinkPen(FMap->Pen());
    {
      auto busy = sysutils::ScopedAssign(FBusy, true);
      UDMapTransp->setValue(FMap->Transparency());
      CBTransp->setChecked(FMap->Transparent());
      UDPointSize->setValue(FMap->PointSize());
    }
    if (!Grid3DForm) Grid3DForm = KivInsertGrid3DForm(this, FMap);
    if (!ShadowEditor) ShadowEditor = InsertKivShadowEditor(TabShadow);
    ShadowEditor->RefreshControls(FMap->Shadow());
  }
  {
    auto busy = sysutils::ScopedAssign(FBusy, true);
    PageControl1->setCurrentWidget(TabGlobal);
    ChartGrid1->SetShowFields(false);
    ChartGridNavigator1->SetVisibleButtons(KivNavButtons({nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete}));
    PageControl2->setCurrentWidget(TabFormat);
  }
  EnableTabs();
  if (FMap && FMap->Shapes()->Count() > 0) {
    FillList();
    int row = 0;
    if (FSelectPolygon && FSelectPolygon->Collection() == FMap->Shapes()) {
      PageControl1->setCurrentWidget(TabShapes);
      row = FSelectPolygon->Index();
    }
    {
      auto busy = sysutils::ScopedAssign(FBusy, true);
      ChartListBox1->setCurrentRow(row);
    }
    LoadSelection();
  }
  {
    auto busy = sysutils::ScopedAssign(FBusy, true);
    PageControl1->setCurrentWidget(TabGlobal);
    PageControl2->setCurrentWidget(TabValues);
  }
  ButtonPen1->setEnabled(true);
  FShowing = true;
}

TKivPolygon* TMapSeriesEditor::Selected() const {
  const int row = ChartListBox1->currentRow();
  return FMap && row >= 0 && row < FMap->Shapes()->Count() ? FMap->GetPolygon(row) : nullptr;
}

void TMapSeriesEditor::EnableTabs() {
  const bool any = FMap && FMap->Shapes()->Count() > 0;
  for (QWidget* tab : {TabValues, TabFormat, TabPoints})
    for (QWidget* control : tab->findChildren<QWidget*>()) control->setEnabled(any);
  if (any && Selected()) RefreshDefaultColor(Selected());
}

void TMapSeriesEditor::FillList() {
  auto busy = sysutils::ScopedAssign(FBusy, true);
  ChartListBox1->setUpdatesEnabled(false);
  sysutils::ScopeGuard resume([this] { ChartListBox1->setUpdatesEnabled(true); });
  ChartListBox1->ClearItems();
  for (int i = 0; i < FMap->Shapes()->Count(); ++i) {
    const QString label = FMap->GetXLabel(i);
    ChartListBox1->AddSeriesItem(label.isEmpty() ? QString::number(i) : label, FMap->GetPolygon(i)->Points());
  }
}

void TMapSeriesEditor::RefreshDefaultColor(TKivPolygon* polygon) {
  const bool automatic = StoredColor(FMap, polygon->Index()) == clDefault;
  CBDefaultColor->setChecked(automatic);
  CBDefaultColor->setEnabled(!automatic);
}

void TMapSeriesEditor::LoadSelection() {
  auto busy = sysutils::ScopedAssign(FBusy, true);
  TKivPolygon* p = Selected();
  if (!p) {
    ShapeIndex->clear();
    ButtonPen2->LinkPen(nullptr);
    ButtonColor1->LinkProperty(nullptr, QString());
    EText->clear();
    EditZ->setText(QStringLiteral("0"));
    ChartGrid1->SetSeries(nullptr);
    BGradient->LinkGradient(nullptr);
    return;
  }
  ShapeIndex->setText(QString::number(p->Index()));
  ButtonPen2->LinkPen(p->Pen());
  ButtonColor1->LinkProperty(p, QStringLiteral("Color"));
  CBGlobalPen->setChecked(p->ParentPen());
  CBGlobalBrush->setChecked(p->ParentBrush());
  RefreshDefaultColor(p);
  EText->setText(p->Text());
  EditZ->setText(KivFloatText(p->Z()));
  CBClosed->setChecked(p->Closed());
  CBVisible->setChecked(p->Points()->Active());
  UDTransp->setValue(p->Transparency());
  ChartGrid1->SetSeries(p->Points());
  BGradient->LinkGradient(p->Gradient());
  SBDelete->setEnabled(true);
}

void TMapSeriesEditor::ZChanged() {
  TKivPolygon* p = Selected();
  if (FBusy || !p) return;
  double z = 0;
  try {
    z = StrToFloat(EditZ->text().toStdString());
  } catch (const EConvertError& e) {
    // The conversion error is shown as the program shows any it meets; the polygon keeps its Z.
    ui::ShowMessageBox(ui::mtError, QApplication::applicationName().toStdString(), e.what());
    return;
  }
  if (z != p->Z()) {
    p->SetZ(z);
    FMap->Repaint();
  }
}

void TMapSeriesEditor::AddClick() {
  if (!FMap) return;
  TKivPolygon* p = FMap->Shapes()->Add();
  p->SetText(QString::number(FMap->Count()));
  FillList();
  {
    auto busy = sysutils::ScopedAssign(FBusy, true);
    ChartListBox1->setCurrentRow(ChartListBox1->count() - 1);
  }
  ChartListBox1->setFocus();
  LoadSelection();
  EnableTabs();
}

void TMapSeriesEditor::DeleteClick() {
  const int row = ChartListBox1->currentRow();
  if (!FMap || row < 0 || row >= FMap->Count()) return;
  FMap->Delete(row);
  const int left = FMap->Shapes()->Count();
  SBDelete->setEnabled(left > 0);
  FillList();
  {
    auto busy = sysutils::ScopedAssign(FBusy, true);
    ChartListBox1->setCurrentRow(left == 0 ? -1 : std::min(row, left - 1));
  }
  LoadSelection();
  EnableTabs();
}

void RegisterKivMapSeriesEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TMapSeriesEditor));
  RegisterEditorPage<TMapSeries>(KIV_FORM_CLASS(TMapSeriesEditor));
}

void UnRegisterKivMapSeriesEditUnit() {
  UnRegisterEditorPage<TMapSeries>(KIV_FORM_CLASS(TMapSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TMapSeriesEditor));
}
