// Qt's own texts in Japanese: the translation start-up loads makes standard
// buttons read キャンセル / 保存 under a Japanese locale.

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "app/startup.h"

class QtTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  void standardButtonsReadInJapanese() {
#ifdef _WIN32
    // Beside the program, where the Windows packages put it.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ja.qm")))
      QSKIP("qtbase_ja.qm is not installed (Debian: qt6-translations-l10n)");
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator translator;
    QVERIFY(nuvelo::ui::loadQtTranslation(translator));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Nuvelo"), QStringLiteral("?"),
                    QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("保存"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QCoreApplication::removeTranslator(&translator);
  }

  // A language Qt has no translation for leaves the translator empty and the texts Qt's own.
  void aLanguageWithoutATranslationLoadsNothing() {
    QTranslator translator;
    QVERIFY(!nuvelo::ui::loadQtTranslation(translator, QLocale(QLocale::Abkhazian)));
    QVERIFY(translator.isEmpty());
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
  }
};

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
