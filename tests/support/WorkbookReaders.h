#pragma once
// Independent readers of the workbooks the tests write: Debian's python3-olefile and
// python3-xlrd (through read_workbook.py) and, where installed, the FreeXL library.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>

// The JSON that read_workbook.py prints for the file and the listed "row,col" cells; on a
// failure of the script an object with "error" holding its exit code and error output.
QJsonObject ReadWithPython(const QString& path, const QStringList& cells = {});

// What FreeXL sees of the first sheet. Cells are given as "kind:text" with kind one of
// int, double, text, datetime, date, time, null.
struct FreeXLSheet {
  bool available = false;  // FreeXL is linked in
  int openError = 0;       // FREEXL_OK (0) when the file opened
  QString name;
  unsigned rows = 0;
  unsigned columns = 0;
  std::map<std::pair<int, int>, QString> cells;
};
FreeXLSheet ReadWithFreeXL(const QString& path, const std::vector<std::pair<int, int>>& cells = {});
