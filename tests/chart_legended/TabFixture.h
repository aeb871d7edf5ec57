// What the tab-page tests share: a dressed chart, pages shown as the editor shows them,
// and modal dialogs answered without a nested event loop.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "ChartFixture.h"
#include "ModalAnswer.h"

// Shows page (owned by the caller) and lets its layout settle, as the editor window does.
void ShowPage(QWidget* page);

// What the user does with a combo: picks an item.
inline void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}
