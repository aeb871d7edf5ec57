#include "KivBMPOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include "KivBitmapFile.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivPictureFormats.h"

namespace {
constexpr int kPreviewWidth = 140, kPreviewHeight = 90;
}

TBMPOptions::TBMPOptions(TBMPExportFormat* format, QWidget* parent) : QWidget(parent), FFormat(format) {
  setObjectName("BMPOptions");
  LColors = KivNamed(new QLabel("&Colors:", this), "LColors");
  CBColors = KivNamed(new QComboBox(this), "CBColors");
  CBColors->addItems({"Default", "2 (1 bit)", "16 (4 bit)", "256 (8 bit)", "32768 (15 bit)", "65536 (16 bit)",
                      "16M (24 bit)", "16M (32 bit)"});
  CBColors->setCurrentIndex(0);
  CBColors->setMinimumContentsLength(15);
  CBColors->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  LColors->setBuddy(CBColors);
  CBMono = KivCheckBox(this, "CBMono", "&Monochrome");
  BFilters = KivNamed(new QPushButton("&Filters...", this), "BFilters");
  LPreview = KivNamed(new QLabel("Preview:", this), "LPreview");
  ImagePreview = KivNamed(new QLabel(this), "ImagePreview");
  ImagePreview->setFixedSize(kPreviewWidth, kPreviewHeight);
  ImagePreview->setFrameShape(QFrame::Box);
  ImagePreview->setAlignment(Qt::AlignCenter);

  auto* grid = new QGridLayout(this);
  grid->addWidget(LColors, 0, 0);
  grid->addWidget(CBColors, 0, 1);
  grid->addWidget(CBMono, 1, 1);
  grid->addWidget(BFilters, 2, 1, Qt::AlignLeft);
  grid->addWidget(LPreview, 3, 0, 1, 2);
  grid->addWidget(ImagePreview, 4, 0, 1, 2, Qt::AlignLeft);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(2, 1);

  connect(CBColors, &QComboBox::currentIndexChanged, this, [this] { ColorsChange(); });
  connect(CBMono, &QCheckBox::toggled, this, [this] { MonoClick(); });
  connect(BFilters, &QPushButton::clicked, this, [this] { BFiltersClick(); });
}

void TBMPOptions::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  {
    const QSignalBlocker block(CBColors);
    CBColors->setCurrentIndex(0);
  }
  FFormat->SetPixelFormat(pfDevice);
  Preview();
}

void TBMPOptions::ColorsChange() {
  FFormat->SetPixelFormat(TPixelFormat(std::max(0, CBColors->currentIndex())));
  Preview();
}

void TBMPOptions::MonoClick() {
  CBColors->setEnabled(!CBMono->isChecked());
  FFormat->SetMonochrome(CBMono->isChecked());
  Preview();
}

void TBMPOptions::Preview() {
  if (!FFormat->SourcePanel) {
    ImagePreview->clear();
    return;
  }
  const QImage image = KivImageAtPixelFormat(FFormat->Bitmap()->Image(), FFormat->BitmapPixelFormat());
  ImagePreview->setPixmap(QPixmap::fromImage(image.scaled(ImagePreview->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
}

void TBMPOptions::BFiltersClick() {
  if (!FFormat->SourcePanel) return;
  const std::unique_ptr<TBitmap> plain = FFormat->InternalGetBitmap();
  if (ShowFiltersEditor(this, plain.get(), FFormat->BitmapFilters())) Preview();
}
