// Small builders the chart editor's tab pages share: a named spin edit with its
// range and step, a named check box, and a label whose hot key reaches its control.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include "KivEditorForms.h"

inline QSpinBox* KivSpinEdit(QWidget* parent, const char* name, int minimum, int maximum, int step = 1) {
  auto* spin = KivNamed(new QSpinBox(parent), name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  return spin;
}

inline QCheckBox* KivCheckBox(QWidget* parent, const char* name, const char* text) {
  return KivNamed(new QCheckBox(QString::fromUtf8(text), parent), name);
}

// A button that draws a sample at its right (colour, pen, gradient) gets the room for it
// beside its text.
inline void KivRoomForSample(QPushButton* button) {
  button->setMinimumWidth(button->sizeHint().width() + 20);
}

inline QLabel* KivBuddyLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
  auto* label = KivNamed(new QLabel(QString::fromUtf8(text), parent), name);
  label->setBuddy(buddy);
  return label;
}
