// Video files: opened by the reader (which walks every chunk) and their first frames decoded.
#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <string>

#include "VideoFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_avi";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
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
