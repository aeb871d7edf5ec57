// The picture classes by file extension. A library that brings a picture class of its own
// (a chart read from a chart file, for one) registers it here, and every picture that loads a
// file of that extension makes a graphic of that class instead of decoding the file as an
// image.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TGraphic;

// Makes a graphic of the class and reads the file into it; null when the file cannot be read
// (it may also throw with the reason).
using TPictureLoader = std::unique_ptr<TGraphic> (*)(const QString& fileName);

// An empty graphic of the class, for a picture's stream to read into.
using TGraphicMaker = std::unique_ptr<TGraphic> (*)();

struct TPictureClass {
  QString Extension;  // lower case, without the dot
  QString Description;
  TPictureLoader Make = nullptr;
  QString ClassName;  // the name a picture's stream stores (StreamClassName), when it has one
  TGraphicMaker New = nullptr;
};

// Registers maker for the extension (with or without its dot, any case); a later registration
// of the same extension takes its place. A class with its own stream data also names itself and
// how to make an empty one.
void RegisterFileFormat(const QString& extension, const QString& description, TPictureLoader maker,
                        const QString& className = {}, TGraphicMaker newGraphic = nullptr);
// The registered class a picture's stream names (any case), or null.
const TPictureClass* PictureClassByName(const QString& className);
// Takes out every extension registered with maker.
void UnregisterPictureClass(TPictureLoader maker);
// The class registered for the extension of fileName, or null.
const TPictureClass* PictureClassForFile(const QString& fileName);
// The registered classes as open-dialog filter entries ("Description (*.ext)").
QStringList PictureClassFilters();
// Their extensions as file patterns ("*.ext").
QStringList PictureClassPatterns();
