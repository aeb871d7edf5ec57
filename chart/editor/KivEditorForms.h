// What every editor form shares: creation as a centred dialog, embedding as a
// page of another form, scaling between resolutions, the Yes/No confirmations,
// the default value formats, moving items between list boxes, and the names
// of the cursors.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <span>

#include "KivButtons.h"
#include "KivProcs.h"
#include "ModalDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTabWidget;

// ---------------------------------------------------------------- forms

class QPushButton;

// Gives widget its object name (the name the translation and the tests find it by).
template <class W>
W* KivNamed(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The panel named panelName along the bottom of a form: OK (the default) and Cancel, right
// aligned, named BOK and BCancel.
QWidget* KivOkCancelPanel(QWidget* form, const char* panelName, QPushButton*& ok, QPushButton*& cancel);

// The owner of a dialog asked for from hint: the window that holds hint, or null.
QWidget* KivFormOwner(QWidget* hint);
// Gives a form a dialog border (no minimise or maximise buttons) and centres it.
void KivSetDialogForm(QWidget* form);

// Creates a form of class T owned by the window of ownerHint, as a centred dialog.
template <class T>
T* KivCreateForm(QWidget* ownerHint) {
  auto* form = new T(KivFormOwner(ownerHint));
  KivSetDialogForm(form);
  return form;
}

// Centres a form on its owner window, or on the screen when it has none.
void PositionToCenter(QWidget* form);
// Centres a form on its screen, owner or not.
void PositionToScreenCenter(QWidget* form);

// The edited object of a form ("tag"): embedded pages read it when shown.
void KivSetFormTag(QWidget* form, TPersistent* object);
TPersistent* KivFormTag(const QWidget* form);

// The resolution a form was laid out for (96 unless set); KivScaleForm adapts a form to
// the form that encloses it.
int KivFormPixelsPerInch(const QWidget* form);
void KivSetFormPixelsPerInch(QWidget* form, int pixelsPerInch);
void KivScaleForm(QWidget* form);
// Scales the form, its controls and their fonts from the form's resolution to pixelsPerInch,
// which the form then has.
void KivScaleForm(QWidget* form, int pixelsPerInch);

// Lays form out over the whole of a tab sheet, as the sheet's page.
void KivPlaceOnPage(QWidget* form, QWidget* tabSheet);

// Embeds form as a borderless page of parent, editing object.
void AddFormTo(QWidget* form, QWidget* parent, TPersistent* object = nullptr);

// Puts the screen's cursor back to the default (a busy cursor left by a caller goes).
void KivDefaultCursor();

// Asks an embedded page whether it may go, as a window is asked before it closes: a page
// that ignores the close event stays.
bool KivFormCanClose(QWidget* form);

// While form is a page of another form (not a window of its own), Escape is not its to
// take: it goes on to the form that holds the page. Both ways of embedding set it.
void KivGuardEscape(QWidget* form);

// The tab bar asks for the room of all its tabs (no scroll arrows, no shortened names),
// so that the form around it grows with longer, translated, names.
void KivShowAllTabs(QTabWidget* pages);

// The smallest width that shows every item of list whole.
int KivListFitWidth(const QListWidget* list);

void ShowControls(bool visible, std::span<QWidget* const> controls);
inline void ShowControls(bool visible, std::initializer_list<QWidget*> controls) {
  ShowControls(visible, std::span<QWidget* const>(controls.begin(), controls.size()));
}

// ---------------------------------------------------------------- controls

// The builders of the pages' controls, each named as KivNamed does.
QSpinBox* KivSpinEdit(QWidget* parent, const char* name, int minimum, int maximum, int step = 1);
// An edit with its up-down, shown as one spin box: the box is named upDownName and its line
// edit editName, so that either is found by its own name.
QSpinBox* KivSpinEdit(QWidget* parent, const char* editName, const char* upDownName, int minimum, int maximum,
                      int step = 1);
QCheckBox* KivCheckBox(QWidget* parent, const char* name, const char* text);
// A flat combo holding items, in their order.
TComboFlat* KivComboFlat(QWidget* parent, const char* name, std::initializer_list<const char*> items);
// A new page of pages, named name, on a tab captioned caption.
QWidget* KivAddSheet(QTabWidget* pages, const char* name, const char* caption);
// A group box of radio buttons, one an item in their order; buttons numbers them from 0.
QGroupBox* KivRadioGroup(QWidget* parent, const char* name, const char* caption, QButtonGroup*& buttons,
                         std::initializer_list<const char*> items);
// A label whose hot key reaches buddy.
QLabel* KivBuddyLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy);
// A row of grid: the label of control at column, control right of it.
QLabel* KivAddBuddyRow(QGridLayout* grid, int row, int column, const char* name, const char* text, QWidget* control);
// A button that draws a sample at its right (colour, pen, gradient) gets the room for it
// beside its text.
void KivRoomForSample(QPushButton* button);

// ---------------------------------------------------------------- confirmations

// Asks message as a confirmation with the buttons Yes and No through the message-box layer;
// true on Yes. Without a control the box is centred; with one it opens 20 pixels right of
// and 30 below the control's client origin.
bool KivYesNo(const QString& message, QWidget* control = nullptr);
// "Delete <name> ?"
bool KivYesNoDelete(const QString& name, QWidget* control = nullptr);

// ---------------------------------------------------------------- lists

// Appends the value formats every format choice offers.
void AddDefaultValueFormats(QStringList& list);
void AddDefaultValueFormats(QComboBox* combo);

// List-box items carry their object in Qt::UserRole (a void*).
void* KivListObject(const QListWidget* list, int index);
void KivListAddObject(QListWidget* list, const QString& text, void* object);
// Moves the selected items of source to the end of dest, in their order, with their objects.
void MoveList(QListWidget* source, QListWidget* dest);
// Moves all items.
void MoveListAll(QListWidget* source, QListWidget* dest);

// The glyphs of the move-up and move-down buttons.
void KivLoadArrowBitmaps(TBitmap* up, TBitmap* down);
// Those glyphs as the icons of a pair of buttons.
void KivSetArrowGlyphs(class QAbstractButton* up, class QAbstractButton* down);

// ---------------------------------------------------------------- cursors

// The platform's named cursors (IdentToCursor and CursorToIdent in Controls.h) and the
// library's own "crKivHand"; false when the name or value is unknown.
bool KivIdentToCursor(const QString& name, TCursor& cursor);
bool KivCursorToIdent(TCursor cursor, QString& name);
// The cursor named "cr" + name, or defaultCursor when there is none.
TCursor KivSetCursor(TCursor defaultCursor, const QString& name);
// Fills combo with the cursor names without their "cr" (the platform's in their order,
// then "KivHand") and selects current's (none when current has no name).
void KivFillCursors(QComboBox* combo, TCursor current);
// A number as an edit box shows it: all the digits it needs (a date carries its time of day in
// the fraction), in the user's number format.
QString KivFloatText(double value);

// Puts the texts of a combo whose items carry no data in alphabetical order (case aside), as a
// sorted combo keeps them; the selected text stays selected.
void KivSortComboItems(QComboBox* combo);
// The Qt cursor of a named cursor value (the arrow for unknown values).
QCursor KivQtCursor(TCursor cursor);
