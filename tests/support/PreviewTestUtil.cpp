#include "ChartTexts.h"
#include "PreviewTestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

#include "KivConst.h"
#include "Printers.h"
#include "QtTestEnv.h"

TMarkPanel::TMarkPanel(TComponent* owner) : TCustomKivPanelExtended(owner) {
  SetBounds(0, 0, 200, 100);
}

void TMarkPanel::InternalDraw(const TRect& rect) {
  ++Draws;
  SawPrinting = IsPrinting;
  if (FailDrawing) throw std::runtime_error("drawing failed");
  TCanvas3D* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Mark);
  c->FillRect(rect);
}

KIV_IMPLEMENT(TMarkPanel)

TTestPrinter::TTestPrinter(const QString& fileName, QPageLayout::Orientation orientation)
    : FPrinter(QPrinter::HighResolution) {
  FPrinter.setOutputFormat(QPrinter::PdfFormat);
  FPrinter.setFullPage(true);
  FPrinter.setPageSize(QPageSize(QPageSize::A4));
  FPrinter.setPageOrientation(orientation);
  if (!fileName.isEmpty()) {
    QFile::remove(fileName);
    FPrinter.setOutputFileName(fileName);
  }
  SetPrinter(&FPrinter);
}

TTestPrinter::~TTestPrinter() {
  SetPrinter(nullptr);
}

QString TestPdf(const QString& name) {
  // ctest runs each test in its own process, many at once: one folder per process keeps
  // their printouts apart.
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_preview_out/" +
                      QString::number(QCoreApplication::applicationPid());
  QDir().mkpath(dir);
  return dir + "/" + name;
}

int PdfPageCount(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return int(text.count(page));
}
