// Picture formats read back by independent readers, the registry and its filter indices, panel
// files, and the hand-over to the mail program.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include "ExportChart.h"
#include "FileText.h"
#include "KiEngineSeries.h"
#include "KivBitmapFile.h"
#include "KivExportFormat.h"
#include "KivFilters.h"
#include "KivHTML.h"
#include "KivPictureFormats.h"
#include "KivBMPOptions.h"
#include "KivEMFOptions.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "Streams.h"

namespace {

uint16_t U16At(const QByteArray& b, int at) {
  return qFromLittleEndian<uint16_t>(b.constData() + at);
}
uint32_t U32At(const QByteArray& b, int at) {
  return qFromLittleEndian<uint32_t>(b.constData() + at);
}

struct PictureFormats : ::testing::Test {
  TExportChart c;
  QTemporaryDir dir;
};

}  // namespace

// Every colour depth: the header states it, Qt's reader reads the file, and every pixel is the
// one the bitmap of that depth shows (so rows, packing and palette are where they belong).
TEST_F(PictureFormats, BitmapAtEveryDepthReadsBackPixelForPixel) {
  struct TCase {
    TPixelFormat Format;
    bool Monochrome;
    int Bits;
    uint32_t Compression;
  };
  const TCase cases[] = {{pfDevice, false, 24, 0}, {pf1bit, false, 1, 0},  {pf4bit, false, 4, 0},
                         {pf8bit, false, 8, 0},    {pf15bit, false, 16, 0}, {pf16bit, false, 16, 3},
                         {pf24bit, false, 24, 0},  {pf32bit, false, 32, 0}, {pf32bit, true, 1, 0}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(testing::Message() << "format " << t.Format << (t.Monochrome ? " monochrome" : ""));
    TBMPExportFormat format;
    format.SourcePanel = c.Chart;
    format.SetPixelFormat(t.Format);
    format.SetMonochrome(t.Monochrome);
    const QString name = dir.filePath(QStringLiteral("depth%1.bmp").arg(int(t.Format)));
    format.SaveToFile(name);
    const QByteArray bytes = FileBytes(name);
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(U32At(bytes, 2), uint32_t(bytes.size()));
    EXPECT_EQ(U16At(bytes, 28), t.Bits);
    EXPECT_EQ(U32At(bytes, 30), t.Compression);

    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "BMP"));
    ASSERT_EQ(read.size(), QSize(400, 200));
    const QImage expected =
        KivImageAtPixelFormat(format.Bitmap()->Image(), t.Monochrome ? pf1bit : t.Format).convertToFormat(QImage::Format_RGB32);
    const QImage got = read.convertToFormat(QImage::Format_RGB32);
    // Readers widen 5 and 6 bits to 8 in different ways.
    const int tolerance = t.Bits == 16 ? 8 : 0;
    auto near = [tolerance](QRgb a, QRgb b) {
      return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
             std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    };
    int differing = 0;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) differing += !near(got.pixel(x, y), expected.pixel(x, y));
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(PictureFormats, PaletteDepthsKeepTheirColoursApart) {
  // A red series on white: at every palette depth red stays red, and only black and white
  // remain in one bit.
  QImage image(4, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(255, 255, 255));
  image.setPixel(2, 0, qRgb(10, 10, 10));
  image.setPixel(3, 0, qRgb(0, 0, 200));
  for (TPixelFormat f : {pf4bit, pf8bit}) {
    const QImage at = KivImageAtPixelFormat(image, f);
    EXPECT_EQ(at.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(at.pixel(1, 0), qRgb(255, 255, 255));
  }
  const QImage mono = KivImageAtPixelFormat(image, pf1bit);
  EXPECT_EQ(mono.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(mono.pixel(2, 0), qRgb(0, 0, 0));
}

TEST_F(PictureFormats, CanvasThatRotatesForcesTrueColour) {
  struct TRotatingCanvas : TKivCanvas3D {
    bool GetSupportsFullRotation() override { return true; }
  };
  c.Chart->SetInternalCanvas(new TRotatingCanvas);
  TBMPExportFormat format;
  format.SourcePanel = c.Chart;
  format.SetPixelFormat(pf4bit);
  format.SetMonochrome(true);
  TMemoryStream stream;
  format.SaveToStream(stream);
  const QByteArray bytes(reinterpret_cast<const char*>(stream.Memory()), int(stream.Size()));
  EXPECT_EQ(U16At(bytes, 28), 24);
}

// Copy and save make the options form first, and what the form holds is what is written.
TEST_F(PictureFormats, CopyAndSaveMakeTheOptionsFormAndFollowIt) {
  for (TKivExportFormatClass cls : KivExportFormats()) {
    for (bool save : {false, true}) {
      const std::unique_ptr<TKivExportFormat> format = cls();
      SCOPED_TRACE(testing::Message() << format->FileExtension().toStdString() << (save ? " save" : " copy"));
      format->SourcePanel = c.Chart;
      ASSERT_EQ(format->Options(false), nullptr);
      if (save)
        format->SaveToFile(dir.filePath("made." + format->FileExtension()));
      else
        format->CopyToClipboard();
      EXPECT_NE(format->Options(false), nullptr);
    }
  }

  TBMPExportFormat format;
  format.SourcePanel = c.Chart;
  format.CheckProperties();
  auto* options = dynamic_cast<TBMPOptions*>(format.Options(false));
  ASSERT_NE(options, nullptr);
  options->CBColors->setCurrentIndex(options->CBColors->findText("256 (8 bit)"));
  format.SaveToFile(dir.filePath("eight.bmp"));
  EXPECT_EQ(U16At(FileBytes(dir.filePath("eight.bmp")), 28), 8);
  options->CBMono->setChecked(true);
  format.SaveToFile(dir.filePath("mono.bmp"));
  EXPECT_EQ(U16At(FileBytes(dir.filePath("mono.bmp")), 28), 1);

  // Settings given in code show on the form the save makes.
  TBMPExportFormat coded;
  coded.SourcePanel = c.Chart;
  coded.SetPixelFormat(pf4bit);
  coded.SaveToFile(dir.filePath("four.bmp"));
  EXPECT_EQ(U16At(FileBytes(dir.filePath("four.bmp")), 28), 4);
  auto* shown = dynamic_cast<TBMPOptions*>(coded.Options(false));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->CBColors->currentText(), "16 (4 bit)");
  EXPECT_FALSE(shown->CBMono->isChecked());
}

TEST_F(PictureFormats, FiltersApplyToTheBitmap) {
  TBMPExportFormat plain, inverted;
  plain.SourcePanel = inverted.SourcePanel = c.Chart;
  inverted.BitmapFilters()->Add<TInvertFilter>();
  const QImage a = plain.Bitmap()->Image(), b = inverted.Bitmap()->Image();
  const QRgb pa = a.pixel(5, 5), pb = b.pixel(5, 5);
  EXPECT_EQ(qRed(pb), 255 - qRed(pa));
  EXPECT_EQ(qBlue(pb), 255 - qBlue(pa));
}

// Filters work on 24-bit scan lines: with an enabled filter the bitmap, and so the file, is
// 24-bit whatever depth was chosen, and the filter starts from the drawing at that depth.
// Without an enabled filter the chosen depth stays.
TEST_F(PictureFormats, EnabledFilterLeavesATrueColourBitmap) {
  c.Chart->SetColor(TColor(0xC8641E));  // red 30, green 100, blue 200: in no palette
  enum TFilter { fNone, fEnabled, fDisabled };
  struct TCase {
    TPixelFormat Format;
    bool Monochrome;
    TFilter Filter;
    int Bits;
  };
  const TCase cases[] = {{pf8bit, false, fNone, 8},     {pf8bit, false, fEnabled, 24}, {pf8bit, false, fDisabled, 8},
                         {pf4bit, true, fEnabled, 24},  {pf16bit, false, fEnabled, 24}, {pf32bit, false, fEnabled, 24}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(testing::Message() << "format " << t.Format << (t.Monochrome ? " monochrome" : "") << " filter "
                                    << int(t.Filter));
    TBMPExportFormat format;
    format.SourcePanel = c.Chart;
    format.SetPixelFormat(t.Format);
    format.SetMonochrome(t.Monochrome);
    if (t.Filter != fNone) format.BitmapFilters()->Add<TInvertFilter>()->Enabled = t.Filter == fEnabled;
    const QString name = dir.filePath("filtered.bmp");
    format.SaveToFile(name);
    const QByteArray bytes = FileBytes(name);
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(U16At(bytes, 28), t.Bits);
    if (t.Filter != fEnabled) continue;

    // Every pixel is the inverse of the drawing as the chosen depth shows it.
    TBMPExportFormat plain;
    plain.SourcePanel = c.Chart;
    const QImage drawn = KivImageAtPixelFormat(plain.Bitmap()->Image(), t.Monochrome ? pf1bit : t.Format)
                             .convertToFormat(QImage::Format_RGB32);
    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "BMP"));
    read = read.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), drawn.size());
    int differing = 0;
    for (int y = 0; y < read.height(); ++y)
      for (int x = 0; x < read.width(); ++x) {
        const QRgb d = drawn.pixel(x, y);
        differing += read.pixel(x, y) != qRgb(255 - qRed(d), 255 - qGreen(d), 255 - qBlue(d));
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(PictureFormats, VectorFormatReadsBack) {
  const std::unique_ptr<TKivExportFormat> format = KivExportFormatClass<TEMFExportFormat>();
  EXPECT_EQ(format->FileExtension(), "svg");
  format->SourcePanel = c.Chart;
  format->PictureWidth = 300;
  format->PictureHeight = 150;
  const QString name = dir.filePath(QStringLiteral("picture.svg"));
  format->SaveToFile(name);
  EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", name}), 0);
  QSvgRenderer svg(name);
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.defaultSize(), QSize(300, 150));
}

TEST_F(PictureFormats, SizeZeroTakesThePanelsAndKeepsIt) {
  TBMPExportFormat format;
  format.SourcePanel = c.Chart;
  format.CopyToClipboard();
  EXPECT_EQ(format.PictureWidth, 400);
  EXPECT_EQ(format.PictureHeight, 200);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 200));
  c.Chart->SetBounds(0, 0, 100, 100);
  format.SaveToFile(dir.filePath("kept.bmp"));
  EXPECT_EQ(QImage(dir.filePath("kept.bmp"), "BMP").size(), QSize(400, 200));
}

TEST_F(PictureFormats, SaveRoutinesForOnePanel) {
  KivSaveToBitmap(c.Chart, dir.filePath("small.bmp"), TRect{10, 10, 110, 60});
  EXPECT_EQ(QImage(dir.filePath("small.bmp"), "BMP").size(), QSize(100, 50));
  // The save dialog offers the format's filter; a name without extension gets the format's.
  const ui::TModalHook saved = ui::ModalHook;
  sysutils::ScopeGuard restore([&] { ui::ModalHook = saved; });
  QStringList offered;
  ui::ModalHook = [&](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    offered = fd->nameFilters();
    fd->selectFile(dir.filePath("asked"));
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(KivExportSavePanel(&KivExportFormatClass<TEMFExportFormat>, c.Chart));
  EXPECT_EQ(offered, QStringList({"SVG files (*.svg)", "Compressed SVG files (*.svgz)"}));
  EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", dir.filePath("asked.svg")}), 0);
}

TEST_F(PictureFormats, WithoutPanelNothingIsWritten) {
  for (TKivExportFormatClass cls : KivExportFormats()) {
    const std::unique_ptr<TKivExportFormat> format = cls();
    const QString name = dir.filePath("none." + format->FileExtension());
    try {
      format->SaveToFile(name);
      ADD_FAILURE() << "saved without a panel";
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), "Panel property is not set in Export format");
    }
    EXPECT_THROW(format->CopyToClipboard(), ChartException);
    EXPECT_FALSE(QFile::exists(name));
  }
}

TEST(ExportRegistry, FormatsInOrderWithTheirFilterIndices) {
  // The numbering leaves room for one entry already in the filter, however many there are:
  // callers pass an empty filter or the chart file's entry.
  const std::pair<QString, int> starts[] = {{QString(), 0},
                                            {"Kivgraf Pro files (*.kiv)|*.kiv", 1},
                                            {"A files (*.a)|*.a|B files (*.b)|*.b", 1},
                                            {"A|*.a|B|*.b|C|*.c;*.cc", 1}};
  for (const auto& [start, offset] : starts) {
    SCOPED_TRACE(start.toStdString());
    QString filter = start;
    std::vector<std::unique_ptr<TKivExportFormat>> formats;
    KivFillPictureDialog(filter, nullptr, &formats);
    // Two formats: bitmap, then the metafile with two entries (enhanced, then plain).
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_TRUE(filter.startsWith(start));
    const std::pair<const char*, int> expected[] = {{"bmp", 1}, {"svg", 2}};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(formats[i]->FileExtension(), expected[i].first);
      EXPECT_EQ(formats[i]->FileFilterIndex(), expected[i].second + offset);
      EXPECT_TRUE(formats[i]->WantsFilterIndex(expected[i].second + offset));
    }
    EXPECT_FALSE(formats[0]->WantsFilterIndex(2 + offset));
    EXPECT_EQ(KivFilterToNameFilters(filter).size(), 3 + KivFilterToNameFilters(start).size());
    EXPECT_FALSE(formats[1]->WantsFilterIndex(1 + offset));
    EXPECT_FALSE(formats[1]->WantsFilterIndex(4 + offset));
    // Picking the plain entry switches the metafile to the plain picture.
    auto* metafile = dynamic_cast<TEMFExportFormat*>(formats[1].get());
    ASSERT_NE(metafile, nullptr);
    EXPECT_TRUE(metafile->GetEnhanced());
    EXPECT_TRUE(metafile->WantsFilterIndex(3 + offset));
    EXPECT_FALSE(metafile->GetEnhanced());
    EXPECT_EQ(metafile->FileExtension(), "svgz");
    EXPECT_EQ(metafile->FileFilterIndex(), 3 + offset);
  }
}

TEST_F(PictureFormats, MetafileEnhancedOrPlain) {
  TEMFExportFormat format;
  // Enhanced while there is no options form; the form's box starts checked.
  EXPECT_TRUE(format.GetEnhanced());
  EXPECT_EQ(format.Options(false), nullptr);
  format.CheckProperties();
  auto* options = dynamic_cast<TEMFOptions*>(format.Options(false));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->CBEnhanced->text(), "&Enhanced");
  EXPECT_TRUE(options->CBEnhanced->isChecked());
  options->CBEnhanced->setChecked(false);
  EXPECT_FALSE(format.GetEnhanced());
  format.SetEnhanced(true);
  EXPECT_TRUE(options->CBEnhanced->isChecked());

  // The enhanced picture is the SVG document, the plain one that document gzip-compressed;
  // gzip itself checks the plain file, and an SVG reader draws both.
  format.SourcePanel = c.Chart;
  format.PictureWidth = 300;
  format.PictureHeight = 150;
  for (bool enhanced : {true, false}) {
    SCOPED_TRACE(enhanced);
    format.SetEnhanced(enhanced);
    const QString name = dir.filePath("picture." + format.FileExtension());
    EXPECT_TRUE(name.endsWith(enhanced ? ".svg" : ".svgz"));
    format.SaveToFile(name);
    const QByteArray bytes = FileBytes(name);
    if (enhanced) {
      EXPECT_TRUE(bytes.contains("<svg"));
    } else {
      EXPECT_TRUE(bytes.startsWith("\x1f\x8b"));
      EXPECT_EQ(RunProgram("/bin/gzip", {"-t", name}), 0);
    }
    QSvgRenderer svg(bytes);
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(300, 150));
  }
}

TEST(ExportRegistry, GraphicsByFileExtension) {
  EXPECT_EQ(GraphicFileExtension, &WithFileExtension);
  EXPECT_NE(dynamic_cast<TBitmap*>(WithFileExtension(".bmp").get()), nullptr);
  for (const char* ext : {".BMP", ".svg"}) {
    const std::unique_ptr<TGraphic> g = WithFileExtension(ext);
    ASSERT_NE(g, nullptr) << ext;
    EXPECT_TRUE(g->Empty());
  }
  // Only the bitmap and the metafile are export formats.
  for (const char* ext : {".png", ".jpg", ".emf", ".wmf", ".txt", ""})
    EXPECT_EQ(WithFileExtension(ext), nullptr) << ext;
}

TEST(ExportRegistry, UnregisteringAnUnknownClassDoesNothing) {
  struct TOther : TBMPExportFormat {};
  const size_t before = KivExportFormats().size();
  UnRegisterKivExportFormat(&KivExportFormatClass<TOther>);
  EXPECT_EQ(KivExportFormats().size(), before);
}

TEST(PanelFiles, StreamReadsBackIntoAnotherPanelAndVisibilityIsRestored) {
  TExportChart source(300, 100, false);
  source.Chart->Title()->SetCaption("Panel file");
  source.Chart->SetVisible(false);
  QTemporaryDir dir;
  const QString name = dir.filePath("panel.bin");
  SaveKivToFile(source.Chart, name);
  EXPECT_FALSE(source.Chart->Visible());
  // Written as visible: loading does not hide the panel it is read into.
  TExportChart target(10, 10, false);
  LoadKivFromFile(target.Chart, name);
  EXPECT_EQ(target.Chart->Title()->Caption(), "Panel file");
  EXPECT_EQ(target.Chart->Width(), 300);
  EXPECT_TRUE(target.Chart->Visible());
  // A file that cannot be made changes nothing.
  EXPECT_ANY_THROW(SaveKivToFile(source.Chart, dir.filePath("missing/panel.bin")));
  EXPECT_FALSE(source.Chart->Visible());
}

// ---------------------------------------------------------------- mail

TEST(Mail, HandsTheFileOverAsAnAttachmentWithTheSubject) {
  TMailStub stub;
  ASSERT_TRUE(KivEmailAvailable());
  QTemporaryDir dir;
  const QString name = dir.filePath("Kivgraf.txt");
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("content");
  f.close();
  InternalKivEmailFile(name, "Kivgraf");
  EXPECT_EQ(stub.Arguments(), QStringList({"--subject", "Kivgraf", "--attach", name}));
  EXPECT_EQ(FileBytes(stub.AttachmentCopy()), "content");
}

// Every unsuccessful end is reported with its code, a program ended by a signal as a shell
// gives it (128 + the signal), and the file stays where it was.
TEST(Mail, FailureNamesTheCode) {
  QTemporaryDir dir;
  const QString name = dir.filePath("a.txt");
  QFile(name).open(QIODevice::WriteOnly);
  const struct {
    const char* ending;
    const char* message;
  } cases[] = {{"exit 4", "Can not email Kivgraf. Mapi Error: 4"},
               {"kill -TERM $$", "Can not email Kivgraf. Mapi Error: 143"},
               {"kill -KILL $$", "Can not email Kivgraf. Mapi Error: 137"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.ending);
    TMailStub failing(k.ending);
    try {
      InternalKivEmailFile(name, "Kivgraf");
      ADD_FAILURE() << "no error";
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), k.message);
    }
    EXPECT_TRUE(QFile::exists(name));
  }
  {
    TMailStub none("", false);
    EXPECT_FALSE(KivEmailAvailable());
  }
}

TEST(Mail, TemporaryFolderIsThisProcesssOwn) {
  const QString folder = KivTempFolder();
  EXPECT_EQ(KivTempFolder(), folder);
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("kivgraf-"));
  EXPECT_NE(folder, QDir::tempPath());
}

// Run only in a child process of its own (see below): makes the folder, puts a file in it,
// names it.
TEST(Mail, DISABLED_ChildNamesItsFolder) {
  const QString folder = KivTempFolder();
  QFile(QDir(folder).filePath("Kivgraf.bmp")).open(QIODevice::WriteOnly);
  printf("FOLDER=%s\n", qPrintable(folder));
  SUCCEED();
}

TEST(Mail, EachProcessHasItsFolderAndItGoesAtExit) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=Mail.DISABLED_ChildNamesItsFolder", "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(child.waitForFinished(60000));
  ASSERT_EQ(child.exitCode(), 0);
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  const qsizetype at = out.indexOf("FOLDER=");
  ASSERT_GE(at, 0) << out.toStdString();
  const QString folder = out.mid(at + 7).section(u'\n', 0, 0).trimmed();
  EXPECT_FALSE(folder.isEmpty());
  EXPECT_NE(folder, KivTempFolder());
  EXPECT_FALSE(QFileInfo::exists(folder));
}
