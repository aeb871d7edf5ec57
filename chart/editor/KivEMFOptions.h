// The options form of the metafile format: whether the picture is the enhanced one. The export
// dialog embeds it on its "Options" tab.
#pragma once

#include <QWidget>

class QCheckBox;

class TEMFOptions : public QWidget {
 public:
  explicit TEMFOptions(QWidget* parent = nullptr);

  QCheckBox* CBEnhanced;  // "&Enhanced", checked at creation
};
