// Saving 記録の推移 as a PDF or an image: the suggested file, the suffix, a
// file that cannot be written, and the program's own file dialog.

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "progress_window_fixture.h"
#include "support/modal_answer.h"
#include "support/test_platform.h"
#include "widgets/widgets.h"

using nuvelo::MessageKind;
using nuvelo::testing::child;
using nuvelo::testing::ProgressFixture;
using nuvelo::ui::ProgressWindow;
using nuvelo::ui::SaveFileQuestion;

namespace {

// The window with a file dialog that answers `answer` and keeps what it was asked.
struct SaveFixture : ProgressFixture {
  std::unique_ptr<ProgressWindow> window;
  std::vector<SaveFileQuestion> asked;
  QString answer;

  SaveFixture() {
    QVERIFY(nuvelo::startDiary(diary, tmp.path()));
    window = std::make_unique<ProgressWindow>(diary);
    window->setSaveFileChooser([this](QWidget*, const SaveFileQuestion& q) {
      asked.push_back(q);
      return answer;
    });
  }
  QString path(const std::string& name) const { return QString::fromStdString((tmp.path() / name).string()); }
  void press(bool pdf) const {
    QTest::mouseClick(child<QPushButton>(window.get(), pdf ? "cmdSavePdf" : "cmdSaveImage"), Qt::LeftButton);
  }
  std::string bytesOf(const QString& p) const { return nuvelo::readWholeFile(p.toStdString()).value_or("<none>"); }
  bool starts(const QString& p, const std::string& magic) const {
    return bytesOf(p).compare(0, magic.size(), magic) == 0;
  }
};

// A path as Qt writes it, to compare with the dialog's.
QString qtPath(const std::filesystem::path& p) {
  return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromStdU16String(p.u16string())));
}

const std::string kPdfMagic = "%PDF-";
const std::string kPngMagic = "\x89PNG";

}  // namespace

class ProgressSaveTest : public QObject {
  Q_OBJECT

  QByteArray home_;

 private slots:
  // The documents folder of a home of the test's own.
  void init() {
    home_ = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
  }
  void cleanup() { qputenv("HOME", home_); }

  void theYearsNameIsSuggestedInTheDocumentsFolder_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("PDF") << true << "記録の推移_2023.pdf"
                         << "PDF保存";
    QTest::newRow("image") << false << "記録の推移_2023.png"
                           << "画像として保存";
  }
  void theYearsNameIsSuggestedInTheDocumentsFolder() {
    QFETCH(bool, pdf);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    SaveFixture f;
    const std::filesystem::path documents = nuvelo::testing::documentsFolderWithHome(f.tmp.path());
    const bool hadDocuments = std::filesystem::exists(documents);
    f.window->setYear(2023);
    f.press(pdf);  // cancelled: the answer is empty
    QCOMPARE(f.asked.size(), std::size_t(1));
    QCOMPARE(f.asked[0].suggested, qtPath(documents / name.toStdU16String()));
    QCOMPARE(f.asked[0].caption, caption);
    QCOMPARE(f.asked[0].suffix, pdf ? QStringLiteral("pdf") : QStringLiteral("png"));
    QVERIFY(f.asked[0].filter.contains(QStringLiteral("*.") + f.asked[0].suffix));
    // Cancelled: nothing written, nothing said.
    QCOMPARE(std::filesystem::exists(documents), hadDocuments);
    QVERIFY(!std::filesystem::exists(documents / name.toStdU16String()));
    QVERIFY(f.messages.entries.empty());
    QVERIFY(f.messages.questions.empty());
  }

  void theSuffixIsAddedWhenMissing_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("PDF without") << true << "report2026"
                                 << "report2026.pdf";
    QTest::newRow("image without") << false << "report2026"
                                   << "report2026.png";
    QTest::newRow("another suffix") << true << "report.2026"
                                    << "report.2026.pdf";
    QTest::newRow("PDF with") << true << "report2026.pdf"
                              << "report2026.pdf";
    QTest::newRow("upper case kept") << false << "REPORT.PNG"
                                     << "REPORT.PNG";
  }
  void theSuffixIsAddedWhenMissing() {
    QFETCH(bool, pdf);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    SaveFixture f;
    f.answer = f.path(chosen.toStdString());
    f.press(pdf);
    QVERIFY(f.messages.entries.empty());
    QVERIFY(f.messages.questions.empty());
    QVERIFY(f.starts(f.path(written.toStdString()), pdf ? kPdfMagic : kPngMagic));
    if (chosen != written) QVERIFY(!std::filesystem::exists(f.tmp.path() / chosen.toStdString()));
  }

  // The dialog asked about the name as typed: a file of the name with its suffix is asked about here.
  void aFileOfTheSuffixedNameIsReplacedOnlyWhenSaidSo() {
    SaveFixture f;
    const QString target = f.path("report2026.pdf");
    QVERIFY(nuvelo::replaceFileAtomically(target.toStdString(), "old"));
    f.answer = f.path("report2026");
    f.press(true);  // キャンセル, the last button
    QCOMPARE(f.messages.questions.size(), std::size_t(1));
    QCOMPARE(nuvelo::ui::toQString(f.messages.questions[0].text),
             QStringLiteral("「%1」は既にあります。置き換えますか？").arg(QDir::toNativeSeparators(target)));
    QCOMPARE(f.messages.questions[0].buttons, (std::vector<std::u32string>{U"置き換える", U"キャンセル"}));
    QCOMPARE(f.bytesOf(target), std::string("old"));

    f.messages.answers = {0};
    f.press(true);
    QCOMPARE(f.messages.questions.size(), std::size_t(2));
    QVERIFY(f.starts(target, kPdfMagic));
    QVERIFY(f.messages.entries.empty());
  }

  void aFileThatCannotBeWrittenIsAWarning_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("no such folder") << true << "no/such/folder/year.pdf" << false;
    QTest::newRow("a file where the folder is") << false << "plain/year.png" << false;
    QTest::newRow("a read-only folder") << true << "locked/year.pdf" << true;
  }
  void aFileThatCannotBeWrittenIsAWarning() {
    QFETCH(bool, pdf);
    QFETCH(QString, chosen);
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && !nuvelo::testing::permissionBitsApply())
      QSKIP("the permission bits stop no writes here (root, or Windows)");
    SaveFixture f;
    QVERIFY(nuvelo::replaceFileAtomically(f.tmp.path() / "plain", "a file"));
    std::filesystem::create_directory(f.tmp.path() / "locked");
    std::filesystem::permissions(f.tmp.path() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    f.answer = f.path(chosen.toStdString());
    f.press(pdf);
    std::filesystem::permissions(f.tmp.path() / "locked", std::filesystem::perms::owner_all);
    QCOMPARE(f.messages.entries.size(), std::size_t(1));
    QCOMPARE(f.messages.entries[0].kind, MessageKind::Warning);
    const QString text = nuvelo::ui::toQString(f.messages.entries[0].text);
    const QString head = QStringLiteral("「%1」に保存できませんでした。\n").arg(QDir::toNativeSeparators(f.answer));
    QVERIFY2(text.startsWith(head), qPrintable(text));
    QVERIFY2(text.size() > head.size(), "no reason given");  // the system's words for why
    QCOMPARE(f.messages.failures.size(), std::size_t(1));
    QCOMPARE(f.messages.failures[0].first, std::u32string(U"記録の推移の保存ｴﾗｰ"));
    QVERIFY(!std::filesystem::exists(f.answer.toStdString()));
  }

  // Without a chooser of the test's, 保存 opens the program's file dialog: save
  // mode, the suggested file selected, the suffix added by the dialog itself.
  void theFileDialogIsASaveDialogOnTheSuggestedFile() {
    ProgressFixture f;
    const std::filesystem::path documents = nuvelo::testing::documentsFolderWithHome(f.tmp.path());
    std::filesystem::create_directories(documents);
    QVERIFY(nuvelo::startDiary(f.diary, f.tmp.path()));
    ProgressWindow w(f.diary);
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString suffix, selected;
    nuvelo::testing::ModalAnswer answer(QStringLiteral("dlgSaveReport"), [&](QWidget* dialog) {
      auto* d = qobject_cast<QFileDialog*>(dialog);
      mode = d->acceptMode();
      suffix = d->defaultSuffix();
      selected = d->selectedFiles().value(0);
      d->reject();
    });
    QTest::mouseClick(child<QPushButton>(&w, "cmdSavePdf"), Qt::LeftButton);
    QVERIFY(answer.found());
    QVERIFY(!answer.watchdogFired);
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(suffix, QStringLiteral("pdf"));
    QCOMPARE(selected, qtPath(documents / u"記録の推移_2024.pdf"));
    QVERIFY(f.messages.entries.empty());
  }
};

QTEST_MAIN(ProgressSaveTest)
#include "progress_save_test.moc"
