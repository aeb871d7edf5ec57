// Editor pages of the tools, found by the class name a tool answers (GetEditorClass): each
// page's unit registers a maker under its class name at start-up.
#pragma once

#include <QString>
#include <functional>

class QWidget;

using TKivEditorFormMaker = std::function<QWidget*(QWidget* parent)>;
void KivRegisterEditorForm(const QString& className, TKivEditorFormMaker maker);
// A new page of that class, or null when none is registered.
QWidget* KivCreateEditorForm(const QString& className, QWidget* parent = nullptr);
