#include "KivEditorUnits.h"

#include <QtGlobal>

namespace {
// In start-up order: the gallery, the tool list and every other list a user sees keep it.
constexpr TKivUnit kEditorUnits[] = {
    {"KivLegendSymbolEditor", &RegisterKivLegendSymbolEditorUnit, &UnRegisterKivLegendSymbolEditorUnit},
    {"KivMarginsEditor", &RegisterKivMarginsEditorUnit, &UnRegisterKivMarginsEditorUnit},
    {"KivPoEdi", &RegisterKivPoEdiUnit, &UnRegisterKivPoEdiUnit},
    {"KivCustEdit", &RegisterKivCustEditUnit, &UnRegisterKivCustEditUnit},
    {"KivAreaEdit", &RegisterKivAreaEditUnit, &UnRegisterKivAreaEditUnit},
    {"KivFLineEdi", &RegisterKivFLineEdiUnit, &UnRegisterKivFLineEdiUnit},
    {"KivGanttEdi", &RegisterKivGanttEdiUnit, &UnRegisterKivGanttEdiUnit},
    {"KivBarEdit", &RegisterKivBarEditUnit, &UnRegisterKivBarEditUnit},
    {"KivStackBarEdit", &RegisterKivStackBarEditUnit, &UnRegisterKivStackBarEditUnit},
    {"KivPieEdit", &RegisterKivPieEditUnit, &UnRegisterKivPieEditUnit},
    {"KivCircledEdit", &RegisterKivCircledEditUnit, &UnRegisterKivCircledEditUnit},
    {"KivShapeEdi", &RegisterKivShapeEdiUnit, &UnRegisterKivShapeEdiUnit},
    {"KivArrowEdi", &RegisterKivArrowEdiUnit, &UnRegisterKivArrowEdiUnit},
    {"KivChartGrid", &RegisterKivChartGridUnit, &UnRegisterKivChartGridUnit},
    {"KivExportFormat", &RegisterKivExportFormatUnit, &UnRegisterKivExportFormatUnit},
    {"KivFuncEdit", &RegisterKivFuncEditUnit, &UnRegisterKivFuncEditUnit},
    {"KivGallery", &RegisterKivGalleryUnit, &UnRegisterKivGalleryUnit},
    {"KivGalleryPanel", &RegisterKivGalleryPanelUnit, &UnRegisterKivGalleryPanelUnit},
    {"KivPictureFormats", &RegisterKivPictureFormatsUnit, &UnRegisterKivPictureFormatsUnit},
    {"KivProCo", &RegisterKivProCoUnit, &UnRegisterKivProCoUnit},
    {"KivURL", &RegisterKivURLUnit, &UnRegisterKivURLUnit},
    {"Kivrussian", &RegisterKivrussianUnit, &UnRegisterKivrussianUnit},
    {"Kivtranslate", &RegisterKivtranslateUnit, &UnRegisterKivtranslateUnit},
};

TKivUnitTable& EditorUnits() {
  static TKivUnitTable table(kEditorUnits);
  return table;
}
}  // namespace

void RegisterKivgrafEditorUnits() {
  // The brush patterns; a resource file's own initialiser is not linked from a static library.
  Q_INIT_RESOURCE(KivEditorBitmaps);
  EditorUnits().Register();
}

void UnRegisterKivgrafEditorUnits() {
  // The patterns are not counted: they go only with the last shut-down.
  if (EditorUnits().UnRegister()) Q_CLEANUP_RESOURCE(KivEditorBitmaps);
}

void RegisterKivgrafEditor() {
  // The gallery panel's standard series come before the gallery entries of the core's own units.
  RegisterKivgrafCoreBase();
  RegisterKivgrafEditorUnits();
  RegisterKivgrafCoreGallery();
}

void UnRegisterKivgrafEditor() {
  UnRegisterKivgrafCoreGallery();
  UnRegisterKivgrafEditorUnits();
  UnRegisterKivgrafCoreBase();
}
