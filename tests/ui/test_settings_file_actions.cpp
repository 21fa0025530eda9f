#include "protocol/ConfigRecord.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"
#include "ui/SettingsFileActions.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include <sys/stat.h>

// Saving the window's settings to a file and loading them back, by keys,
// context menu and drops; refused files leave the window as it was.
class SettingsFileActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveThenLoadInAFreshWindowRestoresEveryField();
    void contextMenuOffersBothActionsWithTheirKeys();
    void refusedFileChangesNothingAndSaysWhy_data();
    void refusedFileChangesNothingAndSaysWhy();
    void droppedJsonFileIsLoaded();
    void droppedOtherFileIsNotTaken();
    void namedPipeIsRefusedAtOnce();
    void dialogsStartInTheLastFolder();
    void cancelledDialogChangesNothing();

private:
    std::unique_ptr<TForm1> makeWindow();
    QStringList fieldTexts(const TForm1 &window) const;
    QString writeFile(const QString &name, const QByteArray &content) const;

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    QStringList messages;
    QString chosenFile;
    QString offeredFolder;
};

void SettingsFileActionsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
}

std::unique_ptr<TForm1> SettingsFileActionsTest::makeWindow()
{
    auto window = std::make_unique<TForm1>();
    window->setMessagePresenter([this](const QString &message) { messages << message; });
    window->settingsFileActions()->setFileChooser(
        [this](SettingsFileActions::Purpose, const QString &folder) {
            offeredFolder = folder;
            return chosenFile;
        });
    window->show();
    return window;
}

void SettingsFileActionsTest::init()
{
    messages.clear();
    chosenFile.clear();
    form = makeWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void SettingsFileActionsTest::cleanup()
{
    form.reset();
}

QStringList SettingsFileActionsTest::fieldTexts(const TForm1 &window) const
{
    QStringList texts;
    for (std::size_t field = 0; field < igate::kFieldCount; ++field)
        texts << window.fieldEdit(field)->text();
    return texts;
}

QString SettingsFileActionsTest::writeFile(const QString &name, const QByteArray &content) const
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void SettingsFileActionsTest::saveThenLoadInAFreshWindowRestoresEveryField()
{
    const QStringList saved = {QString::fromUtf8("Caf\xC3\xA9 N\xC3\xBA"
                                                 "mero 5"),
                               "pass word \"quoted\"",
                               "rotate.aprs2.net",
                               "n0call-7",
                               "13023",
                               "m/50 -t/x",
                               "10152",
                               "3"}; // record order
    for (int field = 0; field < saved.size(); ++field)
        form->fieldEdit(field)->setLimitedText(saved.at(field));

    chosenFile = dir.filePath("backup.json");
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(QFile::exists(chosenFile), "Ctrl+S wrote no file");
    QCOMPARE(QFile::permissions(chosenFile) & 0x0077, QFileDevice::Permissions());

    form.reset();
    auto fresh = makeWindow();
    QVERIFY(QTest::qWaitForWindowActive(fresh.get()));
    QVERIFY(fieldTexts(*fresh) != saved);
    QTest::keyClick(fresh.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
    QCOMPARE(fieldTexts(*fresh), saved);
    QVERIFY(messages.isEmpty());
}

void SettingsFileActionsTest::contextMenuOffersBothActionsWithTheirKeys()
{
    QCOMPARE(form->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction *> actions = form->actions();
    QVERIFY(actions.contains(form->settingsFileActions()->saveAction()));
    QVERIFY(actions.contains(form->settingsFileActions()->loadAction()));
    QCOMPARE(form->settingsFileActions()->saveAction()->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(form->settingsFileActions()->loadAction()->shortcut(), QKeySequence("Ctrl+O"));
    for (QAction *action : actions)
        QVERIFY(action->isShortcutVisibleInContextMenu());
}

void SettingsFileActionsTest::refusedFileChangesNothingAndSaysWhy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("named"); // what the message must name besides the file

    const QByteArray good = R"("wifi_ssid": "A", "wifi_password": "B", "aprs_server": "C",
        "aprs_port": "14580", "aprs_login": "N0CALL", "aprs_passcode": "13023", "aprs_filter": "m/5")";
    QTest::newRow("not JSON") << QByteArray("wifi_ssid=A") << QString();
    QTest::newRow("an array") << QByteArray("[]") << QString();
    QTest::newRow("key missing") << "{" + good + "}"
                                 << "max_packets";
    QTest::newRow("unknown key") << "{" + good + R"(, "max_packets": "5", "wifi_sid": "X"})"
                                 << "wifi_sid";
    // 21 is only beyond the window's arrows (a hint); 100 does not fit the record.
    QTest::newRow("out of range") << "{" + good + R"(, "max_packets": "100"})"
                                  << "max_packets";
    QTest::newRow("message marker")
        << "{" + QByteArray(good).replace("m/5", "m/5]^") + R"(, "max_packets": "5"})"
        << "aprs_filter";
}

void SettingsFileActionsTest::refusedFileChangesNothingAndSaysWhy()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, named);

    const QStringList before = fieldTexts(*form);
    chosenFile = writeFile("refused.json", content);
    form->settingsFileActions()->loadAction()->trigger();

    QCOMPARE(fieldTexts(*form), before);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("refused.json"), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(named), qPrintable(messages.first()));
}

void SettingsFileActionsTest::droppedJsonFileIsLoaded()
{
    form->fieldEdit(igate::AprsFilter)->setLimitedText("m/25");
    chosenFile = dir.filePath("dropped.json");
    QVERIFY(form->settingsFileActions()->saveTo(chosenFile));
    form->fieldEdit(igate::AprsFilter)->setLimitedText("changed");

    // Dropped on an edit box, the file is loaded rather than pasted as text.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(chosenFile)});
    mime.setText(chosenFile);
    const QPoint at = form->fieldEdit(igate::WifiSsid)->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->fieldEdit(igate::WifiSsid), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->fieldEdit(igate::WifiSsid), &drop);

    QCOMPARE(form->fieldEdit(igate::AprsFilter)->text(), QString("m/25"));
    QCOMPARE(form->fieldEdit(igate::WifiSsid)->text(), QString("MyWIFI"));
}

// A named pipe called .json, dropped or chosen, nobody writing to it: refused
// at once with what it is (reading it would block the window for ever).
void SettingsFileActionsTest::namedPipeIsRefusedAtOnce()
{
    const QString pipe = dir.filePath("pipe.json");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList before = fieldTexts(*form);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(pipe)});
    const QPoint at = form->fieldEdit(igate::WifiSsid)->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->fieldEdit(igate::WifiSsid), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->fieldEdit(igate::WifiSsid), &drop);
    chosenFile = pipe;
    form->settingsFileActions()->loadAction()->trigger();

    QCOMPARE(fieldTexts(*form), before);
    QCOMPARE(messages.size(), 2);
    for (const QString &message : messages)
        QVERIFY2(message.startsWith(pipe + ": a named pipe, not a settings file"),
                 qPrintable(message));
}

void SettingsFileActionsTest::droppedOtherFileIsNotTaken()
{
    const QString path = writeFile("notes.txt", "hello");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(!enter.isAccepted());
}

void SettingsFileActionsTest::dialogsStartInTheLastFolder()
{
    QDir(dir.path()).mkpath("kept");
    chosenFile = dir.filePath("kept/a.json");
    form->settingsFileActions()->saveAction()->trigger();
    QVERIFY(QFile::exists(chosenFile));

    // Remembered across windows (and runs).
    auto fresh = makeWindow();
    chosenFile.clear();
    fresh->settingsFileActions()->loadAction()->trigger();
    QCOMPARE(QDir(offeredFolder).canonicalPath(), QDir(dir.filePath("kept")).canonicalPath());
}

void SettingsFileActionsTest::cancelledDialogChangesNothing()
{
    const QStringList before = fieldTexts(*form);
    chosenFile.clear();
    form->settingsFileActions()->loadAction()->trigger();
    form->settingsFileActions()->saveAction()->trigger();
    QCOMPARE(fieldTexts(*form), before);
    QVERIFY(messages.isEmpty());
}

QTEST_MAIN(SettingsFileActionsTest)
#include "test_settings_file_actions.moc"
