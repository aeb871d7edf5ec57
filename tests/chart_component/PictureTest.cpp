// A dressed chart saved as PNG, SVG and PDF; the files are checked by independent readers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include "ChartFixture.h"
#include "ChartTexts.h"
#include "KivConst.h"
#include "Printers.h"
#include "QtTestEnv.h"

namespace {
QString OutDir() {
  const QString dir =
      QDir::temp().filePath(QString("chart_component_%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(dir);
  return dir;
}

// Exit code of a checker, -1 when it is not installed.
int RunChecker(const QString& program, const QStringList& args, QString* out = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted()) return -1;
  p.waitForFinished();
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
  return p.exitCode();
}
}  // namespace

TEST(ChartPicture, PngSvgAndPdf) {
  ChartFixture f(640, 420, true);
  f.Chart->Legend()->SetCheckBoxes(true);
  const QString dir = OutDir();

  std::unique_ptr<TBitmap> bmp(f.Chart->KivCreateBitmap(clWhite, f.Chart->GetRectangle(), pfDevice));
  const QString png = dir + "/chart.png";
  ASSERT_TRUE(bmp->Image().save(png, "PNG"));
  const QImage image(png);
  ASSERT_EQ(image.size(), QSize(640, 420));
  // The series colours are in the picture.
  int red = 0, green = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      red += c == qRgb(255, 0, 0);
      green += c == qRgb(0, 128, 0);
      blue += c == qRgb(0, 0, 255);
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 50);
  EXPECT_GT(blue, 50);

  const QString svg = dir + "/chart.svg";
  f.Chart->SaveToMetafileEnh(svg);
  ASSERT_GT(QFileInfo(svg).size(), 0);
  const int xml = RunChecker("xmllint", {"--noout", svg});
  if (xml == -1) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(xml, 0);

  const QString pdf = dir + "/chart.pdf";
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetPrinter(&printer);
    f.Chart->PrintLandscape();
    SetPrinter(nullptr);
  }
  QString info;
  const int pi = RunChecker("pdfinfo", {pdf}, &info);
  if (pi == -1) GTEST_SKIP() << "pdfinfo is not installed";
  EXPECT_EQ(pi, 0);
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
}
