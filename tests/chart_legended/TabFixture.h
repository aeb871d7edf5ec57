// What the tab-page tests share: a dressed chart, pages shown as the editor shows them,
// and modal dialogs answered without a nested event loop.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "ChartFixture.h"
#include "FormInput.h"
#include "ModalAnswer.h"

// Shows page (owned by the caller) and lets its layout settle, as the editor window does.
void ShowPage(QWidget* page);

