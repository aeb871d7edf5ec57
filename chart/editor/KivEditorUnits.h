// The units of the editor library, and the library's Register and UnRegister.
#pragma once

#include "KivUnits.h"

// Registers the units of the editor library among those of the libraries it stands on (the core's
// base first, the core's gallery units after the gallery panel); unregistering takes all of them
// out again.
void RegisterKivgrafEditor();
void UnRegisterKivgrafEditor();
// The editor library's own units alone, for a library that orders the start-up itself.
void RegisterKivgrafEditorUnits();
void UnRegisterKivgrafEditorUnits();

void RegisterKivLegendSymbolEditorUnit();
void UnRegisterKivLegendSymbolEditorUnit();
void RegisterKivMarginsEditorUnit();
void UnRegisterKivMarginsEditorUnit();
void RegisterKivPoEdiUnit();
void UnRegisterKivPoEdiUnit();
void RegisterKivCustEditUnit();
void UnRegisterKivCustEditUnit();
void RegisterKivAreaEditUnit();
void UnRegisterKivAreaEditUnit();
void RegisterKivFLineEdiUnit();
void UnRegisterKivFLineEdiUnit();
void RegisterKivGanttEdiUnit();
void UnRegisterKivGanttEdiUnit();
void RegisterKivBarEditUnit();
void UnRegisterKivBarEditUnit();
void RegisterKivStackBarEditUnit();
void UnRegisterKivStackBarEditUnit();
void RegisterKivPieEditUnit();
void UnRegisterKivPieEditUnit();
void RegisterKivCircledEditUnit();
void UnRegisterKivCircledEditUnit();
void RegisterKivShapeEdiUnit();
void UnRegisterKivShapeEdiUnit();
void RegisterKivArrowEdiUnit();
void UnRegisterKivArrowEdiUnit();
void RegisterKivChartGridUnit();
void UnRegisterKivChartGridUnit();
void RegisterKivExportFormatUnit();
void UnRegisterKivExportFormatUnit();
void RegisterKivFuncEditUnit();
void UnRegisterKivFuncEditUnit();
void RegisterKivGalleryUnit();
void UnRegisterKivGalleryUnit();
void RegisterKivGalleryPanelUnit();
void UnRegisterKivGalleryPanelUnit();
void RegisterKivPictureFormatsUnit();
void UnRegisterKivPictureFormatsUnit();
void RegisterKivProCoUnit();
void UnRegisterKivProCoUnit();
void RegisterKivURLUnit();
void UnRegisterKivURLUnit();
void RegisterKivrussianUnit();
void UnRegisterKivrussianUnit();
void RegisterKivtranslateUnit();
void UnRegisterKivtranslateUnit();
