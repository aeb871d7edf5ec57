#include "KivEMFOptions.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "KivEditorForms.h"

TEMFOptions::TEMFOptions(QWidget* parent) : QWidget(parent) {
  setObjectName("EMFOptions");
  CBEnhanced = KivCheckBox(this, "CBEnhanced", "&Enhanced");
  CBEnhanced->setChecked(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CBEnhanced);
  layout->addStretch(1);
}
