// The editor page of a series, function or tool as the chart editor opens it: the page bound to
// the element's class, given the element and shown. Header-only: only tests that link the editor
// include it.
#pragma once

#include <QWidget>
#include <memory>

#include "KiEngineSeries.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"

// Null when the element's page is not a Page (or there is none).
template <class Page>
std::unique_ptr<Page> OpenEditorPage(TCustomChartElement* element, QWidget* parent = nullptr) {
  const TKivFormClass* pageClass = EditorPageOf(element);
  std::unique_ptr<QWidget> w(pageClass ? pageClass->CreateForm(parent) : nullptr);
  auto* page = dynamic_cast<Page*>(w.get());
  if (page == nullptr) return nullptr;
  w.release();
  KivSetFormTag(page, element);
  page->show();
  return std::unique_ptr<Page>(page);
}
