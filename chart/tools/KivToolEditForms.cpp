#include "KivToolEditForms.h"

#include <QHash>

namespace {
QHash<QString, TKivEditorFormMaker>& Makers() {
  static QHash<QString, TKivEditorFormMaker> makers;
  return makers;
}
}  // namespace

void KivRegisterEditorForm(const QString& className, TKivEditorFormMaker maker) {
  Makers().insert(className.toLower(), std::move(maker));
}

QWidget* KivCreateEditorForm(const QString& className, QWidget* parent) {
  const auto it = Makers().constFind(className.toLower());
  return it == Makers().constEnd() ? nullptr : (*it)(parent);
}
