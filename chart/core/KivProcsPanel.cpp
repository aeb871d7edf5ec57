// Procedures that need the panel.
#include "KivFilters.h"
#include "KivPanel.h"
#include "KivProcs.h"

TBitmap* KivAntiAlias(TCustomKivPanel* panel) {
  if (panel == nullptr) return nullptr;
  std::unique_ptr<TBitmap> bitmap(panel->KivCreateBitmap(panel->Color(), panel->GetRectangle(), pf24bit));
  if (!bitmap) return nullptr;
  TKivFilter::ApplyTo(TSoftenFilter::StaticClass(), bitmap.get());
  return bitmap.release();
}
