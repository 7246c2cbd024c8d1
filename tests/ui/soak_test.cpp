// SPDX-License-Identifier: MIT
// Long runs of the real windows: many queries with random texts, and many
// open/close cycles of the examples window. Run under the sanitizers, leaks
// are reported at exit; resident memory must level off after the first cycles.
#include <QPushButton>
#include <QRandomGenerator>

#include "main_window_fixture.h"
#include "resident_memory.h"
#include "resources/control_names.h"
#include "ui_driver.h"
#include "widgets/picture_box.h"
#include "windows/examples_window.h"
#include "windows/main_window.h"

using velkaro::testing_support::double_click;
using velkaro::testing_support::live_windows;
using velkaro::testing_support::MainWindowFixture;
using velkaro::testing_support::named;
using velkaro::testing_support::resident_bytes;
using velkaro::ui::ExamplesWindow;
namespace names = velkaro::ui::names;

namespace {

QString random_text(QRandomGenerator& random) {
    static const QString kAlphabet = QStringLiteral("0123456789.eE+- ,x\t中");
    QString text;
    const int length = random.bounded(0, 16);
    for (int i = 0; i < length; ++i) {
        text.append(kAlphabet.at(random.bounded(kAlphabet.size())));
    }
    return text;
}

// Resident memory may grow this much after the first cycles. Under the
// sanitizers freed memory sits in quarantine for a long time, so there the
// growth is only reported and leaks are what the run checks.
bool growth_acceptable(qint64 growth, const char* what) {
    qInfo("resident memory grew by %lld KiB over %s", growth / 1024, what);
#ifdef VELKARO_SANITIZE
    return true;
#else
    constexpr qint64 kGrowthBound = 4LL << 20;
    return growth < kGrowthBound;
#endif
}

}  // namespace

class SoakTest : public MainWindowFixture {
    Q_OBJECT

  public:
    SoakTest() : MainWindowFixture(Shown::exposed) {}

  private Q_SLOTS:
    void tenThousandQueries() {
        QRandomGenerator random(7);
        QLineEdit* main_parameter = main_parameter_box();
        QComboBox* grade = grade_box();
        QPushButton* query = button(names::query_button);
        qint64 baseline = 0;
        for (int i = 0; i < 10'000; ++i) {
            main_parameter->setText(random_text(random));
            grade->setEditText(random_text(random));
            QTest::mouseClick(query, Qt::LeftButton);
            if (i == 1'000) {
                baseline = resident_bytes();
            }
        }
        QVERIFY(growth_acceptable(resident_bytes() - baseline, "9,000 queries"));
    }

    void threeHundredExamplesWindowCycles() {
        auto* open = button(names::examples_button);
        qint64 baseline = 0;
        for (int cycle = 0; cycle < 300; ++cycle) {
            QTest::mouseClick(open, Qt::LeftButton);
            const auto windows = live_windows<ExamplesWindow>();
            QCOMPARE(windows.size(), 1);
            double_click(named<velkaro::ui::PictureBox>(*windows.front(), names::picture_box));
            QVERIFY(live_windows<ExamplesWindow>().isEmpty());
            if (cycle == 50) {
                baseline = resident_bytes();
            }
        }
        QVERIFY(growth_acceptable(resident_bytes() - baseline, "250 cycles"));
    }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
