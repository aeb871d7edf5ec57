#include "KivAntiAliasEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "KiEnginePanel.h"
#include "KivAntiAlias.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TAntiAliasEditor::TAntiAliasEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("AntiAliasEditor");
  auto* layout = new QVBoxLayout(this);
  CBAnti = KivCheckBox(this, "CBAnti", "&Anti-alias");
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Filters..."), this), "Button1");
  layout->addWidget(CBAnti);
  layout->addWidget(Button1, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(CBAnti, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetAntiAlias(v);
  });
  connect(Button1, &QPushButton::clicked, this, [this] { EditFilters(); });
}

void TAntiAliasEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TAntiAliasEditor::FormShow() {
  FTool = Edited();
  if (FTool) CBAnti->setChecked(FTool->AntiAlias());
}

void TAntiAliasEditor::EditFilters() {
  TCustomAxisPanel* chart = FTool ? FTool->ParentChart() : nullptr;
  if (!chart) return;
  bool confirmed = false;
  {
    auto noRepaint = sysutils::ScopedAssign(chart->AutoInvalidate, false);
    std::unique_ptr<TBitmap> preview;
    {
      const bool wasActive = FTool->Active();
      FTool->SetActive(false);
      preview.reset(chart->KivCreateBitmap());
      FTool->SetActive(wasActive);
      if (wasActive) chart->Draw();
    }
    confirmed = ShowFiltersEditor(this, preview.get(), FTool->Filters());
  }
  if (confirmed) FTool->Repaint();
}

void RegisterKivAntiAliasEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TAntiAliasEditor));
  RegisterEditorPage<TAntiAliasTool>(KIV_FORM_CLASS(TAntiAliasEditor));
}

void UnRegisterKivAntiAliasEditUnit() {
  UnRegisterEditorPage<TAntiAliasTool>(KIV_FORM_CLASS(TAntiAliasEditor));
  UnRegisterClass(KIV_FORM_CLASS(TAntiAliasEditor));
}
