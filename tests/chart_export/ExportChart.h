// A chart of 400 x 200 pixels with two line series of 20 points, one titled in Russian, and a
// stand-in mail program on the search path that records what it is given.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "KivChart.h"
#include "KivExportFormat.h"
#include "KivSeries.h"
#include "RecordedChart.h"

inline const bool kStandardSeries = [] {
  RegisterKivStandardSeries();
  return true;
}();

struct TExportChart : TRecordedChart {
  TLineSeries* First = nullptr;
  TLineSeries* Second = nullptr;

  explicit TExportChart(int width = 400, int height = 200, bool withSeries = true)
      : TRecordedChart(width, height, TRecordedChartLook{.Recording = false, .Legend = true, .View3D = true,
                                                         .Color = clDefault, .OnForm = false, .Name = "Chart1"}) {
    Chart->SetBufferedDisplay(false);
    if (!withSeries) return;
    First = AddSeries("Series1", "Напряжение");
    Second = AddSeries("Series2", "Current");
  }
  TLineSeries* AddSeries(const char* name, const QString& title) {
    auto* s = Add<TLineSeries>(name);
    s->SetTitle(title);
    for (int i = 0; i < 20; ++i) s->AddXY(i, (i * 7) % 13 + Chart->SeriesCount());
    return s;
  }
};

// A folder put first on PATH for the lifetime of the object, holding an "xdg-email" script
// that appends its arguments, one per line, to a log and copies the attachment beside it, then
// ends as the given shell text says. Making and ending the stub makes the next mail check look
// again.
class TMailStub {
 public:
  explicit TMailStub(const QString& ending = QStringLiteral("exit 0"), bool install = true)
      : FOldPath(qgetenv("PATH")) {
    if (install) Install(ending);
    // Without install, PATH holds only the empty folder: no mail program at all.
    qputenv("PATH", install ? (FDir.path() + ":").toUtf8() + FOldPath : FDir.path().toUtf8());
    KivForgetEmailAvailable();
  }
  ~TMailStub() {
    qputenv("PATH", FOldPath);
    KivForgetEmailAvailable();
  }
  TMailStub(const TMailStub&) = delete;
  TMailStub& operator=(const TMailStub&) = delete;

  // Puts the program in place, or takes it away, without a new look by the mail check.
  void Install(const QString& ending = QStringLiteral("exit 0")) {
    QFile script(ProgramName());
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\n"
                                "for a in \"$@\"; do echo \"$a\" >> '%1'; done\n"
                                "while [ $# -gt 0 ]; do [ \"$1\" = --attach ] && cp \"$2\" '%2'; shift; done\n"
                                "%3\n")
                     .arg(LogName(), AttachmentCopy(), ending)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  }
  void Uninstall() { QFile::remove(ProgramName()); }

  QString ProgramName() const { return FDir.filePath("xdg-email"); }
  QString LogName() const { return FDir.filePath("args.log"); }
  QString AttachmentCopy() const { return FDir.filePath("attachment"); }
  QStringList Arguments() const {
    QFile log(LogName());
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

 private:
  QTemporaryDir FDir;
  QByteArray FOldPath;
};

// Exit code of a program run to its end; -1 when it could not be started.
inline int RunProgram(const QString& program, const QStringList& args, QByteArray* output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return -1;
  if (output) *output = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
