// What a user reads on a form, for the tests that check the forms' language.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// Visits every tab of every page control as a user would, from the outside in: pages built
// on their first visit (and translated then) are visited too.
void VisitTabs(QWidget* root);

// Every text of root and the widgets it holds that a user reads (window title, tool tips,
// labels, buttons, group boxes, tabs, combo, list and menu items), with the widget that shows
// it. A widget for which showsData is true shows data rather than the form's own words and is
// left out.
std::vector<std::pair<QWidget*, QString>> ShownTexts(QWidget* root,
                                                     const std::function<bool(const QWidget*)>& showsData = {});
