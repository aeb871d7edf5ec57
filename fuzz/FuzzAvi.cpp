// Video files: opened by the reader (which walks every chunk) and their first frames decoded.
//
// With KIV_FUZZ_WRITE_SEEDS=<folder> the target writes the starting corpus instead: small
// files from the writer, of one and of three frames.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "VideoFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_avi";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  if (const char* folder = std::getenv("KIV_FUZZ_WRITE_SEEDS")) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    for (int frames : {1, 3}) {
      ui::VideoWriter writer;
      const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("frames%1.avi").arg(frames));
      if (writer.Create(path, 16, 12, 1000, 50, 2000) != ui::vidOk) std::abort();
      for (int i = 0; i < frames; ++i) {
        QImage frame(16, 12, QImage::Format_RGB32);
        frame.fill(QColor::fromHsv(i * 100, 200, 200));
        writer.AddFrame(frame);
      }
      writer.Close();
    }
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader takes a file name: each fuzzing process has a file of its own in memory.
  static const QString path = QStringLiteral("/dev/shm/ostrilo_fuzz_avi_%1.avi").arg(getpid());
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  ui::VideoReader reader;
  if (reader.Open(path) == ui::vidOk)
    for (int i = 0; i < reader.FrameCount() && i < 3; ++i) reader.Frame(i);
  return 0;
}
