// Procedures that need the panel.
#include <algorithm>

#include "KivPanel.h"
#include "KivProcs.h"

TBitmap* KivAntiAlias(TCustomKivPanel* panel) {
  if (panel == nullptr) return nullptr;
  std::unique_ptr<TBitmap> bitmap(panel->KivCreateBitmap(panel->Color(), panel->GetRectangle(), pf24bit));
  if (!bitmap) return nullptr;
  // The soften filter of the bitmap filters when they are linked in; else the same kernel.
  TFilterItems filters;
  if (std::unique_ptr<TKivFilter> soften = KivCreateFilter(QStringLiteral("TSoftenFilter"))) {
    filters.Add(std::move(soften));
  } else {
    auto* convolve = filters.Add<TConvolveFilter>();
    const float weights[9] = {0, 0, 0, 0, 1, 1, 0, 1, 1};
    std::copy(std::begin(weights), std::end(weights), convolve->Weights);
  }
  filters.ApplyTo(bitmap.get());
  return bitmap.release();
}
