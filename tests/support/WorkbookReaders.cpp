#include "WorkbookReaders.h"

#include <QJsonDocument>
#include <QProcess>

#ifdef HAVE_FREEXL
#include <freexl.h>
#endif

QJsonObject ReadWithPython(const QString& path, const QStringList& cells) {
  QProcess p;
  p.start("/usr/bin/python3",
          QStringList{QStringLiteral(OSTRILO_SOURCE_DIR "/tests/support/read_workbook.py"), path} + cells);
  p.waitForFinished(600000);
  const QByteArray out = p.readAllStandardOutput();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QJsonObject{{"error", QString("exit %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()))}};
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
  if (!doc.isObject()) return QJsonObject{{"error", "bad JSON: " + err.errorString()}};
  return doc.object();
}

FreeXLSheet ReadWithFreeXL(const QString& path, const std::vector<std::pair<int, int>>& cells) {
  FreeXLSheet sheet;
#ifdef HAVE_FREEXL
  sheet.available = true;
  const void* handle = nullptr;
  sheet.openError = freexl_open(path.toUtf8().constData(), &handle);
  if (sheet.openError != FREEXL_OK) return sheet;
  const char* name = nullptr;
  if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name) sheet.name = QString::fromUtf8(name);
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
      freexl_worksheet_dimensions(handle, &sheet.rows, &columns) == FREEXL_OK)
    sheet.columns = columns;
  for (auto [r, c] : cells) {
    FreeXL_CellValue v;
    QString text = "none";
    if (freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK) {
      switch (v.type) {
        case FREEXL_CELL_INT: text = QString("int:%1").arg(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: text = QString("double:%1").arg(v.value.double_value, 0, 'g', 17); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: text = "text:" + QString::fromUtf8(v.value.text_value); break;
        case FREEXL_CELL_DATE: text = "date:" + QString::fromUtf8(v.value.text_value); break;
        case FREEXL_CELL_DATETIME: text = "datetime:" + QString::fromUtf8(v.value.text_value); break;
        case FREEXL_CELL_TIME: text = "time:" + QString::fromUtf8(v.value.text_value); break;
        default: text = "null:"; break;
      }
    }
    sheet.cells[{r, c}] = text;
  }
  freexl_close(handle);
#else
  (void)path;
  (void)cells;
#endif
  return sheet;
}
