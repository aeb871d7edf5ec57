// Pictures of the axis and general pages, every tab, in English and Russian, for a person to
// look at. Not run by default: --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <array>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include "AxisEdChart.h"
#include "KivEdiAxis.h"
#include "KivEdiGene.h"
#include "Kivrussian.h"
#include "TestPaths.h"

namespace {

QString ShotsDir() {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_axised_shots";
  QDir().mkpath(dir);
  return dir;
}

// Saves the form once per tab of pages (and of sub, inside the tab that holds it).
void SaveTabs(QWidget* form, QTabWidget* pages, const QString& prefix) {
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QPixmap picture = form->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(ShotsDir() + QStringLiteral("/%1-%2.png").arg(prefix).arg(i)));
  }
}

TEST(Pictures, DISABLED_AxisAndGeneralTabs) {
  const auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  for (const char* language : {"en", "ru"}) {
    if (QString::fromLatin1(language) == "ru") KivSetRussian();
    TAxisEdChart c(20, 3);
    TFormKivAxis axis(nullptr, c.Chart->BottomAxis());
    axis.show();
    KivTranslateControl(&axis);
    axis.resize(axis.minimumSizeHint().expandedTo(QSize(600, 340)));
    axis.PageAxis->setCurrentWidget(axis.TabLabels);
    SaveTabs(&axis, axis.PageLabels, QStringLiteral("axis-labels-%1").arg(language));
    SaveTabs(&axis, axis.PageAxis, QStringLiteral("axis-%1").arg(language));
    axis.PageAxis->setCurrentWidget(axis.TabTitle);
    SaveTabs(&axis, axis.PageTitle, QStringLiteral("axis-title-%1").arg(language));
    TFormKivGeneral general(nullptr, c.Chart);
    general.show();
    const std::array<QWidget*, 1> skip{general.CBCursor};
    KivTranslateControl(&general, skip);
    general.resize(general.minimumSizeHint().expandedTo(QSize(520, 320)));
    SaveTabs(&general, general.PageControl1, QStringLiteral("general-%1").arg(language));
    // The two dialogs of the Scales tab, as they open.
    TModalAnswer answer([language](QDialog* d) {
      d->show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(d->grab().save(ShotsDir() + QStringLiteral("/%1-%2.png").arg(d->objectName(), language)));
      return int(QDialog::Rejected);
    });
    axis.PageAxis->setCurrentWidget(axis.TabScales);
    axis.BAxisIncre->click();
    axis.BAxisMax->click();
    EXPECT_EQ(answer.Count, 2);
  }
}

}  // namespace
