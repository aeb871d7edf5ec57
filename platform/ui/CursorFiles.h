// Cursor files: the icon-directory format of .cur files (and of .ico files, whose hot spot is
// the centre), and the first frame of an animated cursor (.ani, a RIFF "ACON" file whose
// frames are such icon directories). Of an animated cursor only the first frame's picture is
// read: frame rates, the frame sequence and further frames are not.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include "Controls.h"

// A program cursor with a picture of its own (one loaded from a cursor file).
void SetProgramCursor(TCursor cursor, const QCursor& picture);
// True while the value answers the arrow: no named cursor and no program cursor has it.
bool IsFreeProgramCursor(TCursor cursor);
// Takes a program cursor, with or without a picture, off the list: the value answers the arrow
// again. Named cursors stay.
void RemoveProgramCursor(TCursor cursor);
// The cursor as Qt shows it, with its picture when it has one (CursorShape answers Qt's bitmap
// shape for such a cursor).
QCursor ScreenCursor(TCursor cursor);

struct TCursorImage {
  QImage Image;  // ARGB32, transparent where the cursor's mask is
  QPoint HotSpot;
};

// Reads the largest picture of an icon directory (.cur or .ico data). False with a reason in
// error when the data is not such a directory or its picture cannot be decoded.
bool ReadCursorData(const QByteArray& data, TCursorImage& cursor, QString* error = nullptr);
// The first frame of an animated cursor's data.
bool ReadAnimatedCursorData(const QByteArray& data, TCursorImage& cursor, QString* error = nullptr);
// Reads a .cur, .ico or .ani file by its content (RIFF data is taken as animated).
bool LoadCursorFile(const QString& fileName, TCursorImage& cursor, QString* error = nullptr);

// Loads a cursor file into the first free program cursor number from first upward (a number is
// free while it answers the arrow) and answers that number; crDefault with a reason in error
// when the file cannot be read.
TCursor LoadCursorIntoTable(const QString& fileName, TCursor first, QString* error = nullptr);
