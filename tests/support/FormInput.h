// What a user does on a form, done the way the form sees it.
#pragma once

#include <QComboBox>

// Picks an entry of a combo box as a click does: the form hears of it through activated().
inline void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}
