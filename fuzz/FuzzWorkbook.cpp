// Workbooks: the compound file and its records read, then every sheet and every cell in it.
#include <cstdint>
#include <string_view>

#include "KivReadXLS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TXLSWorkbookReader book(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < book.SheetNames().size(); ++i) {
      try {
        book.SelectSheet(i);
      } catch (const EXLSRead&) {
        continue;
      }
      for (unsigned r = 0; r < book.Rows() && r < 40; ++r)
        for (unsigned c = 0; c < book.Columns() && c < 40; ++c) book.Cell(r, c);
    }
  } catch (const EXLSRead&) {
  }
  return 0;
}
